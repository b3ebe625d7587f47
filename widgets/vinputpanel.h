#ifndef VINPUTPANEL_H
#define VINPUTPANEL_H

#include "widgets/vwidget.h"

#include <QList>
#include <QPixmap>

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
// preview follows the typed value.
class VInputPanel : public VWidget
{
    Q_OBJECT

public:
    static constexpr int Margin = 2;
    static constexpr int RowHeight = 17;
    static constexpr int PanelWidth = 120;
    static constexpr int MaxRowLength = 16;

    explicit VInputPanel(QWidget *parent = nullptr, const QString &name = QString(),
                         Qt::WindowFlags flags = {});
    ~VInputPanel() override;

    void setGraphic(VGraphic *graphic) { m_graphic = graphic; }
    VGraphic *graphic() const { return m_graphic; }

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
    VGraphic *m_graphic = nullptr;
    QList<QToolButton *> m_lockButtons;
    QList<VLineEdit *> m_lineEdits;
    QList<VLabel *> m_labels;
    QList<VButtonGroup *> m_groups;
    QList<QRadioButton *> m_radioButtons;
    int m_top = Margin;
    int m_height = 0;
};

#endif // VINPUTPANEL_H
