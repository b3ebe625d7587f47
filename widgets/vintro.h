#ifndef VINTRO_H
#define VINTRO_H

#include <QPixmap>
#include <QWidget>

// The picture that covers the middle of the main window for a moment at start-up, with the
// program's version written into it.
class VIntro : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PictureWidth = 298;
    static constexpr int PictureHeight = 200;

    // With a parent it stands in the parent's centre.
    explicit VIntro(const QString &version, QWidget *parent = nullptr,
                    const QString &name = QString());
    ~VIntro() override;

    QString versionText() const { return m_versionText; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_versionText;
    QPixmap m_picture;
};

#endif // VINTRO_H
