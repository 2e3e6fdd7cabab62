#include "app/UrlText.h"

QString MaskUrlUserInfo(const QString& url)
{
    QString out = url;
    qsizetype from = 0;
    for (;;) {
        const qsizetype scheme = out.indexOf(QLatin1String("://"), from);
        if (scheme < 0)
            return out;
        const qsizetype start = scheme + 3;
        // A password may hold further at-signs: the last one before the path ends the user part.
        qsizetype at = -1;
        for (qsizetype i = start; i < out.size() && out[i] != u'/' && !out[i].isSpace(); ++i) {
            if (out[i] == u'@')
                at = i;
        }
        if (at > start)
            out.replace(start, at - start, QStringLiteral("***"));
        from = start;
    }
}
