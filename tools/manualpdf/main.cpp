// Turns the user manual's HTML source into the PDF that the program opens from its resources.
// Usage: vora_manualpdf <source.html> <output.pdf>
// Images in the source are found relative to the source file. Runs on any Qt platform (offscreen in builds).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

int Fail(const QString& message)
{
    std::fprintf(stderr, "vora_manualpdf: %s\n", qPrintable(message));
    return 1;
}

// Loads every image the document shows from the folder of its source, so that a misspelt or missing picture
// stops the build instead of leaving a gap in the PDF. Returns the first name that cannot be loaded.
QString LoadImages(QTextDocument& document, const QDir& sourceDir)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (document.resource(QTextDocument::ImageResource, QUrl(name)).isValid())
                continue;
            const QImage image(sourceDir.filePath(name));
            if (image.isNull())
                return name;
            document.addResource(QTextDocument::ImageResource, QUrl(name), image);
        }
    }
    return {};
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return Fail(QStringLiteral("usage: vora_manualpdf <source.html> <output.pdf>"));
    const QString sourcePath = args.at(1);
    const QString outputPath = args.at(2);

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1: %2").arg(sourcePath, source.errorString()));
    const QString html = QString::fromUtf8(source.readAll());
    if (html.trimmed().isEmpty())
        return Fail(QStringLiteral("%1 is empty").arg(sourcePath));

    QTextDocument document;
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Nimbus Sans"), QStringLiteral("Sans Serif")});
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setHtml(html);
    const QString missing = LoadImages(document, QFileInfo(sourcePath).absoluteDir());
    if (!missing.isEmpty())
        return Fail(QStringLiteral("%1: cannot load the image %2").arg(sourcePath, missing));

    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly))
        return Fail(QStringLiteral("cannot write %1: %2").arg(outputPath, output.errorString()));
    {
        QPdfWriter writer(&output);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("Vaultora"));
        // Without a page size of its own the document is paginated to the page, with margins and page numbers.
        document.print(&writer);
    }
    if (output.size() == 0)
        return Fail(QStringLiteral("no PDF was written to %1").arg(outputPath));
    if (!output.commit())
        return Fail(QStringLiteral("cannot write %1: %2").arg(outputPath, output.errorString()));
    return 0;
}
