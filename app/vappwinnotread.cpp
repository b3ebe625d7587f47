#include "app/vappwin.h"

#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfileutil.h"
#include "files/vreadnote.h"

// What a drawing's file held that the reader passed over: the open says it, and writing over
// that file, which drops it, asks first.

namespace {

constexpr int TextOverwrite = 327;
constexpr int TextPassedOverIn = 510;
constexpr int TextDropAll = 511;
constexpr int TextYes = 168;
constexpr int TextNo = 169;
constexpr int MessageMilliseconds = 2000;

QString text(int number)
{
    return VIni::instance()->getText(number);
}

} // namespace

void VAppWin::openedMessage(const QString &name, int number, const QString &passedOver)
{
    if (passedOver.isEmpty()) {
        fileMessage(number, name);
        return;
    }
    showMessage(QStringLiteral("%1 %2; %3 %4")
                    .arg(text(number), name, text(VReadNote::PassedOver), passedOver),
                MessageMilliseconds);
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
