#include "widgets/vinfowidget.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "widgets/vlabel.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPalette>

#include <algorithm>

namespace {

// Language texts of the captions; each caption's tool tip is the text after it.
constexpr int PathCaption = 179;
constexpr int CreationCaption = 181;
constexpr int SizeCaption = 183;
constexpr int ObjectsCaption = 185;
constexpr int TotalWayCaption = 187;
constexpr int CuttingWayCaption = 189;

// Rows of caption and value, top down: 14 pixels high every 16 pixels, more when the program
// font's lines are taller, so that no descender is cut.
constexpr int RowTop = 5;
constexpr int RowGap = 2;
constexpr int MinRowHeight = 14;
constexpr int CaptionX = 10;
constexpr int CaptionWidth = 65;
constexpr int ValueX = 105;
// The value reaches to 10 pixels before the right edge.
constexpr int ValueRightGap = 10;

const QString NoValue = QStringLiteral("-");

VLabel *captionLabel(QWidget *parent, const QString &name, int text)
{
    const VIni *ini = VIni::instance();
    auto *label = new VLabel(ini->getText(text), parent, name);
    label->setToolTip(ini->getText(text + 1));
    return label;
}

VLabel *valueLabel(QWidget *parent, const QString &name)
{
    auto *label = new VLabel(parent, name);
    // A file name is shown as it is, never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The path with its first skipped characters dropped behind two points: what is left after
// skipped rounds of "drop the first character, make the first two points". A low surrogate
// is not left alone at the cut.
QString pathTail(const QString &path, int skipped)
{
    if (skipped <= 0)
        return path;
    int from = skipped + 2;
    if (from < path.size() && path.at(from).isLowSurrogate())
        ++from;
    return QStringLiteral("..") + path.mid(from);
}

} // namespace

VInfoWidget::VInfoWidget(QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : VWidget(parent, name, flags, false)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    // The text stands on the window colour, not on the document panel's grey backdrop.
    QPalette own = palette();
    own.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    setPalette(own);
    setAutoFillBackground(true);
    setLineWidth(1);

    struct RowText {
        const char *caption;
        const char *value;
        int text;
    };
    static constexpr RowText rows[Rows] = {
        { "lpath", "path", PathCaption },
        { "lcreation", "creation", CreationCaption },
        { "lsize", "size", SizeCaption },
        { "lobjects", "objects", ObjectsCaption },
        { "ltotalway", "totalway", TotalWayCaption },
        { "lcuttingway", "cuttingway", CuttingWayCaption },
    };
    for (int row = 0; row < Rows; ++row) {
        m_captions[row] = captionLabel(this, QLatin1String(rows[row].caption), rows[row].text);
        m_values[row] = valueLabel(this, QLatin1String(rows[row].value));
    }
}

VInfoWidget::~VInfoWidget() = default;

void VInfoWidget::setGraphic(VGraphic *graphic)
{
    m_graphic = graphic;
    m_upToDate = false;
    if (graphic) {
        updateInfo(true);
        return;
    }
    // Nothing is shown: no values of a drawing that is gone.
    for (VLabel *value : m_values)
        value->clear();
}

void VInfoWidget::updateInfo()
{
    updateInfo(true);
}

void VInfoWidget::updateInfo(bool complete)
{
    if (!isVisible() || !m_graphic) {
        m_upToDate = false;
        return;
    }
    const QFileInfo file(m_graphic->fileName);
    const bool exists = !m_graphic->fileName.isEmpty() && file.isFile();
    if (exists)
        showPath(file.absoluteFilePath());
    else
        m_values[PathRow]->setText(NoValue);

    if (complete) {
        if (exists) {
            const QDateTime changed = file.lastModified();
            m_values[CreationRow]->setText(QStringLiteral("%1 / %2").arg(
                changed.date().toString(), changed.time().toString()));
            m_values[SizeRow]->setText(sizeText(file.size()));
        } else {
            m_values[CreationRow]->setText(NoValue);
            m_values[SizeRow]->setText(NoValue);
        }
        m_values[ObjectsRow]->setText(QString::number(countObjects(*m_graphic)));
        m_values[TotalWayRow]->setText(wayText(m_graphic->getTotalWay()));
        m_values[CuttingWayRow]->setText(wayText(m_graphic->getCuttingWay()));
    }
    update();
    if (complete)
        m_upToDate = true;
}

// Shows the path, or the longest tail of it behind two points that fits the label; a path of
// 3 characters or less is shown whole. A tail's width shrinks with its length, so the
// shortest cut that fits is found by halving.
void VInfoWidget::showPath(const QString &path)
{
    VLabel *label = m_values[PathRow];
    const auto fits = [label, &path](int skipped) {
        label->setText(pathTail(path, skipped));
        return label->sizeHint().width() <= label->width();
    };
    const int last = int(path.size()) - 3; // the shortest text, 3 characters
    if (last <= 0 || fits(0)) {
        label->setText(path);
        return;
    }
    int low = 1; // the first cut that may fit
    int high = last; // taken when nothing fits
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (fits(mid))
            high = mid;
        else
            low = mid + 1;
    }
    label->setText(pathTail(path, low));
}

QString VInfoWidget::sizeText(qint64 bytes)
{
    return QString::number(bytes) + QStringLiteral(" Bytes");
}

QString VInfoWidget::wayText(double millimetres)
{
    return QString::number(millimetres, 'f', 3) + QStringLiteral(" mm");
}

int VInfoWidget::countObjects(const VDrawing &drawing)
{
    int count = 0;
    for (const VElement *element : drawing.elements) {
        if (element->hasFlags(VElement::ACTIVE) && !element->hasFlags(VElement::DELETED)
            && element->type != VElement::RAPID)
            ++count;
    }
    return count;
}

void VInfoWidget::showEvent(QShowEvent *event)
{
    VWidget::showEvent(event);
    // Behind since hidden: everything; else the path, fitted to the width it has now.
    updateInfo(!m_upToDate);
}

int VInfoWidget::rowHeight() const
{
    return std::max(MinRowHeight, m_values[PathRow]->fontMetrics().height());
}

QSize VInfoWidget::sizeHint() const
{
    const int height = rowHeight();
    return QSize(ValueX + ValueRightGap,
                 2 * RowTop + (Rows - 1) * (height + RowGap) + height);
}

void VInfoWidget::resizeEvent(QResizeEvent *event)
{
    VWidget::resizeEvent(event);
    const int valueWidth = width() - ValueX - ValueRightGap;
    const int height = rowHeight();
    for (int row = 0; row < Rows; ++row) {
        const int y = RowTop + row * (height + RowGap);
        m_captions[row]->setGeometry(CaptionX, y, CaptionWidth, height);
        m_values[row]->setGeometry(ValueX, y, valueWidth, height);
    }
    // A path cut for the old width is fitted to the new one.
    if (isVisible() && m_graphic)
        updateInfo(false);
}
