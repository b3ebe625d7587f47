#ifndef VINFOWIDGET_H
#define VINFOWIDGET_H

#include "widgets/vwidget.h"

#include <QPointer>

#include <array>

class VDrawing;
class VGraphic;
class VLabel;

// The strip at the bottom of a document panel that tells about the drawing shown: its file's
// path, last change and size, its number of elements and the two way lengths of its tool
// path. It follows every change of the drawing while shown; while hidden it only notes that
// it is behind and catches up when shown again.
class VInfoWidget : public VWidget
{
    Q_OBJECT

public:
    explicit VInfoWidget(QWidget *parent = nullptr, const QString &name = QString(),
                         Qt::WindowFlags flags = {});
    ~VInfoWidget() override;

    // Attaches a drawing (null detaches and empties the values) and brings the values up to
    // date when shown.
    void setGraphic(VGraphic *graphic);
    VGraphic *graphic() const { return m_graphic; }
    bool upToDate() const { return m_upToDate; }

    // Fills the values from the drawing; without complete only the path. Nothing while hidden
    // or without a drawing, except noting that the values are behind.
    void updateInfo(bool complete);

    // What the values show, shared with the tests.
    // File sizes reach past 4 GiB.
    static QString sizeText(qint64 bytes);
    static QString wayText(double millimetres);
    // Live elements: active, not deleted (an undone creation waits for its redo), not rapid.
    static int countObjects(const VDrawing &drawing);

public slots:
    void updateInfo();

    // Room for the six rows in the program font.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPath(const QString &path);
    int rowHeight() const;

    QPointer<VGraphic> m_graphic;
    bool m_upToDate = false;
    // The rows top down: path, creation, size, objects, total way, cutting way.
    enum Row { PathRow, CreationRow, SizeRow, ObjectsRow, TotalWayRow, CuttingWayRow, Rows };
    std::array<VLabel *, Rows> m_captions {};
    std::array<VLabel *, Rows> m_values {};
};

#endif // VINFOWIDGET_H
