#include "app/vappwin.h"

#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfileutil.h"
#include "files/vreadnote.h"

// What the open could not read: a file that failed, or what the reader passed over, is a
// warning; writing over that file, which drops what was passed over, asks first.

namespace {

constexpr int TextOverwrite = 327;
constexpr int TextPassedOverIn = 510;
constexpr int TextDropAll = 511;
constexpr int TextYes = 168;
constexpr int TextNo = 169;
constexpr int TextOpened = 5;
constexpr int TextOpenFailed = 440;

QString text(int number)
{
    return VIni::instance()->getText(number);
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
    if (!graphic || graphic->passedOver.isEmpty() || !sameFile(name, graphic->passedOverFile))
        return showFileMessage(name, text(TextOverwrite), this);
    const QString question
        = QStringLiteral("%1\n'%2':\n%3\n%4")
              .arg(text(TextPassedOverIn), name, graphic->passedOver, text(TextDropAll));
    return askYesNo(question, text(TextYes), text(TextNo), this);
}
