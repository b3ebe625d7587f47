#ifndef VTABBAR_H
#define VTABBAR_H

#include <QTabBar>

// A tab bar whose tabs can be removed without a repaint being asked for.
class VTabBar : public QTabBar
{
public:
    explicit VTabBar(QWidget *parent = nullptr, const QString &name = QString());
    ~VTabBar() override;

    // Removes the tab at the index; an index outside the bar does nothing.
    void removeTabAt(int index);
};

#endif // VTABBAR_H
