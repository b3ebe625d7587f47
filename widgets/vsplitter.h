#ifndef VSPLITTER_H
#define VSPLITTER_H

#include <QSplitter>

// The splitter between the document view and the output view, with its three handle
// positions: only the first child, only the second, or both halves.
class VSplitter : public QSplitter
{
public:
    explicit VSplitter(QWidget *parent = nullptr, const QString &name = QString());
    ~VSplitter() override;

    // Beyond the last pixel: only the first child shows.
    void moveHandleEnd();
    // Before the first pixel: only the second child shows.
    void moveHandleStart();
    // width / 2 - 3: both children share the width.
    void moveHandleHalf();

    // Positions the three operations move the handle to, for a splitter of the given width.
    static int endPosition(int width) { return width + 1; }
    static int startPosition() { return -6; }
    static int halfPosition(int width) { return width / 2 - 3; }

private:
    void moveHandle(int position);
};

#endif // VSPLITTER_H
