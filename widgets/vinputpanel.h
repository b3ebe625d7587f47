#ifndef VINPUTPANEL_H
#define VINPUTPANEL_H

#include "widgets/vwidget.h"

#include <QList>
#include <QMetaType>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

class QRadioButton;
class QToolButton;
class VButtonGroup;
class VGraphic;
class VLabel;
class VLineEdit;

// The narrow panel beside the drawing in which a running command asks for typed values.
// The command fills it with rows (label and line edit) or with groups of radio buttons,
// reads them on every move and release, and resets and hides it when it ends. Every
// keystroke makes the attached drawing send its command the mouse move again, so the
// preview follows the typed value. The rows belong to the attached drawing's command: while
// another drawing is attached they are kept with their drawing and come back with it.
class VInputPanel : public VWidget
{
    Q_OBJECT

public:
    // One step of the panel's building, as a command made it.
    struct Part
    {
        enum Kind { Row, Group, Radio, GroupEnd };
        Kind kind = Row;
        // The row's label, the group's title or the radio button's tip.
        QString text;
        bool lockable = false;
        QPixmap picture;
        int column = 0;
        int columns = 0;
    };
    // What the panel holds: how it was built and what was typed and chosen in it.
    struct Content
    {
        QList<Part> parts;
        QStringList values;
        QList<bool> locked;
        QList<bool> checked;
    };

    static constexpr int Margin = 2;
    static constexpr int RowHeight = 17;
    static constexpr int PanelWidth = 120;
    static constexpr int MaxRowLength = 16;

    explicit VInputPanel(QWidget *parent = nullptr, const QString &name = QString(),
                         Qt::WindowFlags flags = {});
    ~VInputPanel() override;

    // Attaches the panel to the drawing (null: none). The rows of the drawing left are kept
    // with it; the rows kept with the new one fill the panel, which hides when it is left
    // empty. The rows of the attached drawing go when the drawing goes.
    void setGraphic(VGraphic *graphic);
    VGraphic *graphic() const { return m_graphic; }

    Content content() const;
    // Builds the panel anew from the content; the attached drawing is not told.
    void setContent(const Content &content);
    // No row and no group: a panel with nothing to show.
    bool isEmpty() const { return m_parts.isEmpty(); }

    void addLineEdit(const QString &label, bool lockable);
    void addButtonGroup(const QString &title);
    // Appends a radio button to the last group; tip may be empty.
    void addRadioButton(const QPixmap &picture, const QString &tip, int column, int columns);
    // Closes the last group round its radio buttons.
    void arrangeRows();

    // Indices outside the lists are ignored; the getters then give 0.0 and -1.
    void setValue(int row, float value);
    float getFloat(int row) const;
    void setRadioChecked(int index);
    int isRadioChecked(int index) const;

    // Height from the rows; the width stays fixed.
    void adjustSize();

    int rowCount() const { return int(m_lineEdits.size()); }
    VLineEdit *lineEdit(int row) const;
    VLabel *label(int row) const;
    QToolButton *lockButton(int row) const;
    QRadioButton *radioButton(int index) const;
    VButtonGroup *buttonGroup(int index) const;
    int nextRowTop() const { return m_top; }

    // The pictures of the lock button: closed while on, open while off.
    static QPixmap closedLockPicture();
    static QPixmap openLockPicture();

public slots:
    void reset();
    void updateIcons();
    void valueChanged(const QString &text);
    void lock(int);

private:
    QPointer<VGraphic> m_graphic;
    QMetaObject::Connection m_forget;
    QList<Part> m_parts;
    QList<QToolButton *> m_lockButtons;
    QList<VLineEdit *> m_lineEdits;
    QList<VLabel *> m_labels;
    QList<VButtonGroup *> m_groups;
    QList<QRadioButton *> m_radioButtons;
    int m_top = Margin;
    int m_height = 0;
};

Q_DECLARE_METATYPE(VInputPanel::Content)

#endif // VINPUTPANEL_H
