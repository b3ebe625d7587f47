#ifndef VLISTBOXITEM_H
#define VLISTBOXITEM_H

#include <QListWidgetItem>
#include <QPixmap>

// An entry of the layer list: a name with a small picture in front. Entries are replaced,
// never edited.
class VListBoxItem : public QListWidgetItem
{
public:
    VListBoxItem(const QString &text, const QPixmap &pixmap);
    ~VListBoxItem() override;

    const QPixmap *pixmap() const { return &m_pixmap; }

private:
    QPixmap m_pixmap;
};

#endif // VLISTBOXITEM_H
