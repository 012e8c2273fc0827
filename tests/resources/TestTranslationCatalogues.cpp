// Every committed catalogue, read as XML: each message translated and finished, nothing vanished or obsolete, and
// each translation keeps what the program relies on in its source: the placeholders, the line breaks (tool and
// status tips are split at the last one), the tabs (the key name after a tab is cut off) and one accelerator.

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One <message> of a catalogue. type holds the translation's type attribute, which is empty only
// when the translation is finished.
struct Message
{
    QString context;
    QString source;
    QString type;
    bool numerus = false;
    QStringList translations; // one, or the numerus forms
};

// Streams the XML, looking only at start elements. A message is stored when the next message or
// context starts, or at the end of the file. error is written only on failure, so the caller must
// pass an empty string and test it afterwards.
QList<Message> ReadCatalogue(const QString& path, QString* error)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + path;
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    bool inMessage = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        // A new context closes the open message, so the <name> that follows is read as the
        // context's name.
        if (name == QLatin1String("context")) {
            if (inMessage)
                messages.append(current);
            inMessage = false;
        } else if (name == QLatin1String("name") && !inMessage) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            if (inMessage)
                messages.append(current);
            current = Message();
            current.context = context;
            current.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            inMessage = true;
        } else if (name == QLatin1String("source") && inMessage) {
            current.source = xml.readElementText();
        } else if (name == QLatin1String("translation") && inMessage) {
            // For numerus messages, only the type attribute is taken from <translation>. Its forms
            // arrive as the <numerusform> elements that follow.
            current.type = xml.attributes().value(QLatin1String("type")).toString();
            if (!current.numerus) {
                current.translations.append(xml.readElementText());
            }
        } else if (name == QLatin1String("numerusform") && inMessage) {
            current.translations.append(xml.readElementText());
        }
    }
    if (inMessage)
        messages.append(current);
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// Returns the source's placeholders, sorted. A translation may reorder them but must keep each one
// the same number of times; for example, "%2 of %1" and "%1 of %2" both give ["%1", "%2"].
QStringList Placeholders(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("%(?:L?[0-9]+|n|d|s|I64d|u|x|ls)"));
    QStringList found;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    found.sort();
    return found;
}

// Accelerator marks: a '&' that is not part of "&&".
int Accelerators(const QString& text)
{
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        ++count;
    }
    return count;
}

// The tab is included in the result, so "&Open\tCtrl+O" gives "\tCtrl+O". Text without a tab gives
// an empty string.
QString AfterTab(const QString& text)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : text.mid(tab);
}

// Plural forms each language has (Qt's numerus rules).
int PluralForms(const QString& locale)
{
    if (locale.startsWith(QLatin1String("ja")) || locale.startsWith(QLatin1String("zh"))
        || locale.startsWith(QLatin1String("hu")))
        return 1;
    if (locale.startsWith(QLatin1String("pl")))
        return 3;
    return 2;
}

} // namespace

class TestTranslationCatalogues : public QObject
{
    Q_OBJECT

private slots:
    void catalogue_data();
    void catalogue();
};

// One row per committed MainPrj_*.ts, named by its locale.
void TestTranslationCatalogues::catalogue_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("locale");
    const QDir folder(QStringLiteral(VORA_SOURCE_DIR "/resources/translations"));
    const QStringList files = folder.entryList({QStringLiteral("MainPrj_*.ts")}, QDir::Files, QDir::Name);
    // The test expects exactly seven catalogues, one per supported locale, so adding or removing
    // one needs this count changed.
    QCOMPARE(files.size(), 7);
    for (const QString& file : files) {
        // Drops the 8-character "MainPrj_" prefix and the 3-character ".ts" suffix. For example,
        // "MainPrj_zh_CN.ts" (16 characters) gives mid(8, 5) = "zh_CN".
        const QString locale = file.mid(8, file.size() - 11);
        QTest::newRow(qPrintable(locale)) << folder.filePath(file) << locale;
    }
}

void TestTranslationCatalogues::catalogue()
{
    QFETCH(QString, path);
    QFETCH(QString, locale);
    QString error;
    const QList<Message> messages = ReadCatalogue(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!messages.isEmpty());

    // All faults are collected, not stopped at the first, so one run lists every bad message.
    QStringList faults;
    for (const Message& message : messages) {
        // The first 60 characters of the source identify the message in the report.
        const QString where = message.context + QStringLiteral(" \"") + message.source.left(60) + QLatin1Char('"');
        // Any type marks the message as not finished, so its text is not checked further.
        if (!message.type.isEmpty()) {
            faults.append(message.type + QStringLiteral(": ") + where);
            continue;
        }
        // The number of plural forms must match the locale's count before any form is checked.
        if (message.numerus && message.translations.size() != PluralForms(locale)) {
            faults.append(QStringLiteral("plural forms: ") + where);
            continue;
        }
        // Each form is checked on its own against the one source. An empty form skips its other
        // checks.
        for (const QString& translation : message.translations) {
            if (translation.trimmed().isEmpty()) {
                faults.append(QStringLiteral("empty: ") + where);
                continue;
            }
            if (Placeholders(translation) != Placeholders(message.source))
                faults.append(QStringLiteral("placeholders: ") + where);
            if (translation.count(QLatin1Char('\n')) != message.source.count(QLatin1Char('\n')))
                faults.append(QStringLiteral("line breaks: ") + where);
            if (AfterTab(translation) != AfterTab(message.source))
                faults.append(QStringLiteral("text after the tab: ") + where);
            if (Accelerators(translation) != Accelerators(message.source))
                faults.append(QStringLiteral("accelerators: ") + where);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_GUILESS_MAIN(TestTranslationCatalogues)
#include "TestTranslationCatalogues.moc"
