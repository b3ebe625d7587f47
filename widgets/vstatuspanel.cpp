#include "widgets/vstatuspanel.h"

#include "core/vgraphic.h"
#include "core/vshell.h"
#include "widgets/vlabel.h"
#include "widgets/vprogramfont.h"

#include <QFontMetrics>
#include <QPixmap>
#include <QProgressBar>

#include <algorithm>

int VStatusPanel::s_progressCalls = 0;

namespace {

VLabel *textLabel(QWidget *parent, Qt::Alignment alignment)
{
    auto *label = new VLabel(parent);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    // The status texts have a size of their own.
    label->setFont(programFont(0));
    return label;
}

QFrame *separator(QWidget *parent, const QString &name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    return line;
}

void showText(QLabel *label, const QString &text)
{
    if (!label)
        return;
    if (text.isNull())
        label->clear();
    else
        label->setText(text);
}

} // namespace

VStatusPanel::VStatusPanel(QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : VWidget(parent, name, flags, false)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);

    m_sep1 = separator(this, QStringLiteral("sep1"));
    m_sep2 = separator(this, QStringLiteral("sep2"));
    m_message = textLabel(this, Qt::AlignLeft | Qt::AlignTop);
    m_mouse = new VLabel(this);
    m_mouse->setPixmap(QPixmap(QStringLiteral(":/resources/mouse.xpm")));
    m_mouse->setAlignment(Qt::AlignCenter);
    m_text1 = textLabel(this, Qt::AlignRight | Qt::AlignTop);
    m_text2 = textLabel(this, Qt::AlignLeft | Qt::AlignTop);
    m_text3 = textLabel(this, Qt::AlignLeft | Qt::AlignTop);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressbar"));
    m_progress->setRange(0, 100);
    m_progress->reset();
    m_progress->hide();
}

VStatusPanel::~VStatusPanel() = default;

void VStatusPanel::setMessage(const QString &text)
{
    m_messageText = text;
    m_drawing = VShell::instance()->currentGraphic();
    fitMessage();
}

void VStatusPanel::holdMessage(int milliseconds)
{
    m_messageHeld.setRemainingTime(std::max(0, milliseconds));
}

void VStatusPanel::setPosition(const QString &text)
{
    if (m_messageHeld.hasExpired())
        setMessage(text);
}

void VStatusPanel::fitMessage()
{
    if (!m_message)
        return;
    m_message->setToolTip(QString());
    const QRect room = m_message->contentsRect();
    if (m_messageText.isEmpty() || room.width() <= 0) {
        showText(m_message, m_messageText);
        return;
    }
    // A text that breaks into more lines than the label holds (a message with a long path)
    // is shown in one line with its middle left out, and whole as the tool tip.
    const QFontMetrics metrics(m_message->font());
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                              int(m_message->alignment()) | Qt::TextWordWrap,
                                              m_messageText);
    if (needed.height() <= room.height()) {
        m_message->setText(m_messageText);
        return;
    }
    m_message->setText(metrics.elidedText(m_messageText, Qt::ElideMiddle, room.width()));
    m_message->setToolTip(m_messageText);
}

void VStatusPanel::setText1(const QString &text)
{
    showText(m_text1, text);
    if (m_mouse)
        m_mouse->setVisible(!text.isNull());
}

void VStatusPanel::setText2(const QString &text)
{
    showText(m_text2, text);
}

void VStatusPanel::setText3(const QString &text)
{
    showText(m_text3, text);
}

void VStatusPanel::setTexts(const QString &text1, const QString &text2, const QString &text3)
{
    setText1(text1);
    setText2(text2);
    setText3(text3);
}

void VStatusPanel::clear()
{
    if (m_messageHeld.hasExpired())
        setMessage(QString());
    setTexts(QString(), QString(), QString());
}

void VStatusPanel::showMessageOf(const QObject *drawing)
{
    if (m_drawing == drawing)
        return;
    QString restored;
    for (const auto &kept : std::as_const(m_keptMessages)) {
        if (kept.first == drawing)
            restored = kept.second;
    }
    // The one shown now leaves the list, and so do drawings closed since.
    m_keptMessages.removeIf(
        [&](const auto &kept) { return kept.first.isNull() || kept.first == drawing; });
    if (m_drawing && !m_messageText.isEmpty())
        m_keptMessages.append({ m_drawing, m_messageText });
    m_messageHeld.setRemainingTime(0);
    m_messageText = restored;
    m_drawing = drawing;
    fitMessage();
}

QString VStatusPanel::message() const
{
    return m_message ? m_messageText : QString();
}

QString VStatusPanel::text1() const
{
    return m_text1 ? m_text1->text() : QString();
}

QString VStatusPanel::text2() const
{
    return m_text2 ? m_text2->text() : QString();
}

QString VStatusPanel::text3() const
{
    return m_text3 ? m_text3->text() : QString();
}

bool VStatusPanel::mousePictureShown() const
{
    return m_mouse && m_mouse->isVisibleTo(this);
}

bool VStatusPanel::progressShown() const
{
    return m_progress && m_progress->isVisibleTo(this);
}

void VStatusPanel::iniProgress(int totalSteps, const QString &message)
{
    if (m_progress) {
        m_progress->show();
        // A range of nothing would show a busy bar; one step is the least.
        m_progress->setRange(0, qMax(1, totalSteps));
        m_progress->reset();
    }
    setMessage(message);
}

void VStatusPanel::setProgress(int progress, int every)
{
    if (!m_progress)
        return;
    ++s_progressCalls;
    if (s_progressCalls >= every && m_progress->maximum() > progress) {
        m_progress->setValue(progress);
        s_progressCalls = 0;
    }
}

void VStatusPanel::delProgress()
{
    if (m_progress) {
        m_progress->reset();
        m_progress->hide();
    }
    setMessage(QString());
}

void VStatusPanel::resizeEvent(QResizeEvent *event)
{
    VWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int p = PictureWidth;
    // The two mouse-button hints share the middle half: a prompt such as the round
    // command's corner prompt stands whole in one line at 1280 pixels. The message (elided
    // in the middle when long) and the command name take a quarter each.
    const int quarter = w / 4;
    const auto place = [](QWidget *child, int x, int y, int cw, int ch) {
        if (child)
            child->setGeometry(x, y, cw, ch);
    };
    place(m_message, 2, 2, quarter - 4, h - 4);
    place(m_sep1, quarter, 2, 2, h - 4);
    place(m_text1, quarter + 2, 2, quarter - 4 - p / 2, h - 4);
    place(m_mouse, w / 2 - p / 2, 2, p, h - 4);
    place(m_text2, w / 2 + p / 2 + 2, 2, quarter - 4 - p / 2, h - 4);
    place(m_sep2, 3 * quarter, 2, 2, h - 4);
    place(m_text3, 3 * quarter + 2, 2, w - 3 * quarter - 4, h - 4);
    place(m_progress, 4, h / 2 + 4, quarter - 8, h / 2 - 8);
    // The picture comes back with the next first hint.
    if (m_mouse)
        m_mouse->hide();
    fitMessage();
}
