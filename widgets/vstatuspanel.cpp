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

// The last message of a drawing and the time it was held, kept with the drawing itself.
constexpr char MessageProperty[] = "statusMessage";
constexpr char MessageHoldProperty[] = "statusMessageHold";

QObject *currentDrawing()
{
    return VShell::instance()->currentGraphic();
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
    // A message posted while a status text shows replaces it for good.
    m_tip = QString();
    if (QObject *drawing = currentDrawing()) {
        drawing->setProperty(MessageProperty, text);
        drawing->setProperty(MessageHoldProperty, 0);
    }
    fitMessage();
}

void VStatusPanel::holdMessage(int milliseconds)
{
    milliseconds = std::max(0, milliseconds);
    m_messageHeld.setRemainingTime(milliseconds);
    if (QObject *drawing = currentDrawing())
        drawing->setProperty(MessageHoldProperty, milliseconds);
}

void VStatusPanel::setPosition(const QString &text)
{
    if (!m_messageHeld.hasExpired())
        return;
    m_messageText = text;
    fitMessage();
}

void VStatusPanel::showTip(const QString &tip)
{
    m_tip = tip;
    fitMessage();
}

void VStatusPanel::fitMessage()
{
    if (!m_message)
        return;
    m_message->setToolTip(QString());
    const QString shown = message();
    const QRect room = m_message->contentsRect();
    if (shown.isEmpty() || room.width() <= 0) {
        showText(m_message, shown);
        return;
    }
    // A text that breaks into more lines than the label holds (a message with a long path)
    // is shown in one line with its middle left out, and whole as the tool tip.
    const QFontMetrics metrics(m_message->font());
    const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                              int(m_message->alignment()) | Qt::TextWordWrap,
                                              shown);
    if (needed.height() <= room.height()) {
        m_message->setText(shown);
        return;
    }
    m_message->setText(metrics.elidedText(shown, Qt::ElideMiddle, room.width()));
    m_message->setToolTip(shown);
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
    m_tip = QString();
    m_messageText = drawing ? drawing->property(MessageProperty).toString() : QString();
    // Held again for its time: the pointer's next move would wipe it before it is read.
    m_messageHeld.setRemainingTime(
        drawing ? std::max(0, drawing->property(MessageHoldProperty).toInt()) : 0);
    fitMessage();
}

QString VStatusPanel::message() const
{
    if (!m_message)
        return QString();
    return m_tip.isNull() ? m_messageText : m_tip;
}

int VStatusPanel::fittingHeight()
{
    // Two wrapped lines take one line's height and one more line's spacing; the labels stand
    // 2 pixels in from the panel's edges.
    const QFontMetrics metrics(programFont(0));
    return metrics.height() + metrics.lineSpacing() + 4;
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
    // The message takes the left third: in two lines a refusal's reason of a sentence or two
    // stands whole from 1280 pixels on (a longer text, such as a path, is elided in the
    // middle). The two mouse-button hints share the room up to the last quarter round the
    // mouse picture, so that a prompt such as the round command's corner prompt stands whole;
    // the command name takes the last quarter.
    const int third = w / 3;
    const int quarter = w / 4;
    const int middle = (third + 3 * quarter) / 2;
    const auto place = [](QWidget *child, int x, int y, int cw, int ch) {
        if (child)
            child->setGeometry(x, y, cw, ch);
    };
    place(m_message, 2, 2, third - 4, h - 4);
    place(m_sep1, third, 2, 2, h - 4);
    place(m_text1, third + 2, 2, middle - p / 2 - 2 - (third + 2), h - 4);
    place(m_mouse, middle - p / 2, 2, p, h - 4);
    place(m_text2, middle + p / 2 + 2, 2, 3 * quarter - 2 - (middle + p / 2 + 2), h - 4);
    place(m_sep2, 3 * quarter, 2, 2, h - 4);
    place(m_text3, 3 * quarter + 2, 2, w - 3 * quarter - 4, h - 4);
    place(m_progress, 4, h / 2 + 4, third - 8, h / 2 - 8);
    // The picture comes back with the next first hint.
    if (m_mouse)
        m_mouse->hide();
    fitMessage();
}
