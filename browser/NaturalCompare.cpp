#include "browser/NaturalCompare.h"

#include <QHash>

namespace vora::vaultora {

namespace {

QChar At(const QString& s, qsizetype p)
{
    return p < s.size() ? s.at(p) : QChar(QChar::Null);
}

QChar SkipSpace(const QString& s, qsizetype& p)
{
    QChar c = At(s, p);
    while (c.isSpace())
        c = At(s, ++p);
    return c;
}

// The collation of two different characters. Sorting a large folder asks the same few pairs again and again,
// and the locale's collation is by far the dearest step; the system collation does not change while we run.
int CollateCharacters(QChar c1, QChar c2)
{
    thread_local QHash<quint32, int> cache;
    const quint32 key = (quint32(c1.unicode()) << 16) | c2.unicode();
    const auto found = cache.constFind(key);
    if (found != cache.cend())
        return *found;
    const int result = QString(c1).localeAwareCompare(QString(c2));
    const int sign = result < 0 ? -1 : (result > 0 ? 1 : 0);
    cache.insert(key, sign);
    return sign;
}

} // namespace

int NaturalCompare(const QString& s1, const QString& s2, Qt::CaseSensitivity cs)
{
    qsizetype p1 = 0;
    qsizetype p2 = 0;
    while (p1 <= s1.size() && p2 <= s2.size()) {
        QChar c1 = SkipSpace(s1, p1);
        QChar c2 = SkipSpace(s2, p2);

        if (c1.isDigit() && c2.isDigit()) {
            while (c1 == QLatin1Char('0'))
                c1 = At(s1, ++p1);
            while (c2 == QLatin1Char('0'))
                c2 = At(s2, ++p2);
            // After the zeros the longer run is the larger number; runs of one length differ at their first
            // different digit.
            int difference = 0;
            for (qsizetype i1 = p1, i2 = p2;; ++i1, ++i2) {
                const bool digit1 = At(s1, i1).isDigit();
                const bool digit2 = At(s2, i2).isDigit();
                if (!digit1 && !digit2)
                    break;
                if (!digit1)
                    return -1;
                if (!digit2)
                    return 1;
                if (difference == 0 && At(s1, i1) != At(s2, i2))
                    difference = At(s1, i1) < At(s2, i2) ? -1 : 1;
            }
            if (difference != 0)
                return difference;
        }

        if (cs == Qt::CaseInsensitive) {
            if (!c1.isLower())
                c1 = c1.toLower();
            if (!c2.isLower())
                c2 = c2.toLower();
        }
        if (c1 != c2) {
            const int order = CollateCharacters(c1, c2);
            if (order != 0)
                return order;
        }
        ++p1;
        ++p2;
    }
    return QString::compare(s1, s2, cs);
}

} // namespace vora::vaultora
