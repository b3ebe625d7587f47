#include "app/vappwin.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vstring.h"
#include "files/vfileutil.h"
#include "files/vreadnote.h"

#include <QAbstractButton>
#include <QMessageBox>

// What a file holds that the drawing does not, and the other way round: a file that failed to
// open, or what the reader passed over, is a warning; writing over that file, which drops what
// was passed over, asks first, as does writing over a file that changed since the drawing read
// or wrote it, or one that another open drawing holds; what the file cannot keep is shown
// before the rest is saved.

namespace {

constexpr int TextOverwrite = 327;
constexpr int TextPassedOverIn = 510;
constexpr int TextDropAll = 511;
constexpr int TextYes = 168;
constexpr int TextNo = 169;
constexpr int TextOpened = 5;
constexpr int TextOpenFailed = 440;
constexpr int TextReadBackFailed = 442;
// "<700>\n'<name>'\n<701>\n<716>": a file changed since the drawing read or wrote it.
constexpr int TextTheFile = 700;
constexpr int TextChangedSince = 701;
constexpr int TextSaveAnyway = 716;
// "<700>\n'<name>'\n<870>\n'<other drawing>'\n<871>": another open drawing holds the file.
constexpr int TextOpenInAnother = 870;
constexpr int TextOtherLetGo = 871;
// "<700>\n'<name>'\n<703>\n<element>...\n<n> <704>\n<705>": what the file cannot keep.
constexpr int TextBeyondRange = 703;
constexpr int TextMoreElements = 704;
constexpr int TextSaveRest = 705;
// Where an element lies: "LINE <706> x, y <707> x, y", "ARC <708> x, y <709> r",
// "TEXT 'first line' <710> x, y".
constexpr int TextFrom = 706;
constexpr int TextTo = 707;
constexpr int TextCentre = 708;
constexpr int TextRadius = 709;
constexpr int TextAt = 710;
constexpr int MessageMilliseconds = 2000;
// The box lists this many elements; the rest are counted.
constexpr int ListedElements = 8;
// Longest first line of a text shown.
constexpr int ShownTextLength = 24;

QString text(int number)
{
    return VIni::instance()->getText(number);
}

QString pointText(float x, float y)
{
    return QStringLiteral("%1, %2").arg(fieldText(x, MeasureDecimals), fieldText(y, MeasureDecimals));
}

// What the element is and where it lies, in one line.
QString whereText(const VElement &e)
{
    switch (e.type) {
    case VElement::POINT:
        return QStringLiteral("POINT %1 %2").arg(text(TextAt), pointText(e.x1, e.y1));
    case VElement::LINE:
        return QStringLiteral("LINE %1 %2 %3 %4")
            .arg(text(TextFrom), pointText(e.x1, e.y1), text(TextTo), pointText(e.x2, e.y2));
    case VElement::ARC:
    case VElement::CIRCLE:
        return QStringLiteral("%1 %2 %3, %4 %5")
            .arg(QLatin1String(e.type == VElement::ARC ? "ARC" : "CIRCLE"), text(TextCentre),
                 pointText(e.cx, e.cy), text(TextRadius), fieldText(e.cr, MeasureDecimals));
    case VElement::TEXT: {
        QString first = e.textLine(0);
        if (first.size() > ShownTextLength)
            first = first.left(ShownTextLength) + QStringLiteral("...");
        return QStringLiteral("TEXT '%1' %2 %3").arg(first, text(TextAt), pointText(e.x1, e.y1));
    }
    default:
        return QString();
    }
}

} // namespace

void VAppWin::openedMessage(const QString &name, int number, const QString &passedOver)
{
    // A plain open is a status line; a file that gave less than it holds is a warning.
    if (passedOver.isEmpty() && number == TextOpened) {
        fileMessage(number, name);
        return;
    }
    QString message = QStringLiteral("%1 %2").arg(text(number), name);
    if (!passedOver.isEmpty())
        message += QStringLiteral("; %1 %2").arg(text(VReadNote::PassedOver), passedOver);
    showWarning(message);
}

void VAppWin::openFailed(const QString &name, int note)
{
    // Nothing was opened: the reason is a warning.
    if (note == 0)
        showWarning(QStringLiteral("%1 %2").arg(text(TextOpenFailed), name));
    else
        showWarning(QStringLiteral("%1 %2: %3").arg(text(TextOpenFailed), name, text(note)));
}

bool VAppWin::askOverwrite(const QString &name)
{
    const VGraphic *graphic = currentGraphic();
    // What another program or another drawing saved there since is said first, whatever else
    // is asked: a yes to any later question would throw it away unseen. Every named question
    // takes No as its answer to Return, since each yes drops something the file holds.
    bool asked = false;
    if (graphic && changedOnDisk(graphic, name)) {
        if (!askYesNo(changedQuestion(name, TextSaveAnyway), text(TextYes), text(TextNo), this,
                      false))
            return false;
        asked = true;
    }
    if (const VGraphic *other = documentOfFile(name, graphic)) {
        const QString question = QStringLiteral("%1\n'%2'\n%3\n'%4'\n%5")
                                     .arg(text(TextTheFile), name, text(TextOpenInAnother),
                                          other->fileName, text(TextOtherLetGo));
        if (!askYesNo(question, text(TextYes), text(TextNo), this, false))
            return false;
        asked = true;
    }
    if (graphic && !graphic->passedOver.isEmpty() && sameFile(name, graphic->passedOverFile)) {
        const QString question
            = QStringLiteral("%1\n'%2':\n%3\n%4")
                  .arg(text(TextPassedOverIn), name, graphic->passedOver, text(TextDropAll));
        if (!askYesNo(question, text(TextYes), text(TextNo), this, false))
            return false;
        asked = true;
    }
    return asked || showFileMessage(name, text(TextOverwrite), this);
}

QString VAppWin::changedQuestion(const QString &name, int question)
{
    const QString said
        = QStringLiteral("%1\n'%2'\n%3").arg(text(TextTheFile), name, text(TextChangedSince));
    return question == 0 ? said : said + QLatin1Char('\n') + text(question);
}

bool VAppWin::changedOnDisk(const VGraphic *graphic, const QString &name)
{
    // A drawing that names the file but holds no stamp of it let go of it when another drawing
    // was saved there: what the file holds now is not what it read.
    return sameFile(name, graphic->fileName) && VFileStamp::of(name) != graphic->fileStamp;
}

void VAppWin::showSaveRefused(const QString &name, const QString &reason)
{
    QString said = QStringLiteral("%1\n'%2'").arg(text(TextReadBackFailed), name);
    if (!reason.isEmpty())
        said += QLatin1Char('\n') + reason;
    QMessageBox box(QMessageBox::Warning, windowTitle(), said, QMessageBox::Ok, this);
    box.exec();
}

bool VAppWin::askSaveWithout(const QString &name, const QList<const VElement *> &elements)
{
    QStringList lines;
    lines << text(TextTheFile) << QStringLiteral("'%1'").arg(name) << text(TextBeyondRange);
    for (qsizetype i = 0; i < elements.size() && i < ListedElements; ++i)
        lines << whereText(*elements.at(i));
    if (elements.size() > ListedElements)
        lines << QStringLiteral("%1 %2").arg(elements.size() - ListedElements).arg(text(TextMoreElements));
    lines << text(TextSaveRest);
    QMessageBox box(QMessageBox::Warning, windowTitle(), lines.join(QLatin1Char('\n')),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    box.button(QMessageBox::Yes)->setText(text(TextYes));
    box.button(QMessageBox::No)->setText(text(TextNo));
    return box.exec() == QMessageBox::Yes;
}

VGraphic *VAppWin::documentOfFile(const QString &name, const VGraphic *except) const
{
    for (VGraphic *document : documents) {
        if (document && document != except && !document->fileStamp.isNull()
            && sameFile(name, document->fileName))
            return document;
    }
    return nullptr;
}
