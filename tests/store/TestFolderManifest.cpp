/*
 * Tests FolderManifest, the per-folder listing of a store: parsing and writing its line format,
 * adding, finding and removing items, handing out entry numbers, and saving into ".manifest" and
 * ".manifest.bak". Most slots make a fresh TempStore and open a manifest at its root's manifest
 * path. The flag after the path makes the manifest read-only when true. Save tests create a
 * RecordingSteps while the save runs; its steps list holds each sync and rename as text, and its
 * failing field names a step that is made to fail. The later slots cover damaged or odd copies on
 * disk, results that must match what the device holds, and writable manifests held from several
 * threads.
 */
#include "StoreTestUtil.h"
#include "store/FolderManifest.h"
#include "store/StoreOperations.h"
#include "support/RecordingSteps.h"
#include "support/TempStore.h"

#include <QDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cwchar>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace vora::vaultora;
using vora::test::RecordingSteps;
using vora::test::TempStore;

// QTest::addColumn<HRESULT> and QFETCH need HRESULT registered as a metatype, which this
// declaration provides.
Q_DECLARE_METATYPE(HRESULT)

// Writes the plain-size field (header bytes 4 to 11) of an encrypted file, which no MAC covers.
bool SetPlainSize(const QString& path, std::uint64_t size)
{
    QByteArray bytes = storetest::ReadAll(path);
    // A file shorter than 12 bytes cannot hold the field, so nothing is written and the caller
    // sees false.
    if (bytes.size() < 12)
        return false;
    // The high 32 bits go to bytes 4 to 7 and the low 32 bits to bytes 8 to 11, each half lowest
    // byte first. For example, size 11 writes zero to bytes 4 to 7, 0x0B to byte 8 and zero to
    // bytes 9 to 11.
    for (int i = 0; i < 4; ++i) {
        bytes[4 + i] = static_cast<char>((size >> (32 + 8 * i)) & 0xFF);
        bytes[8 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    }
    return storetest::WriteAll(path, bytes);
}

class TestFolderManifest : public QObject
{
    Q_OBJECT

    std::wstring ManifestOf(const TempStore& store) { return ManifestPathOf(store.RootW().c_str()); }
    // The same path as ManifestOf, as a QString for QFile and the storetest helpers.
    QString ManifestQ(const TempStore& store) { return QString::fromStdWString(ManifestOf(store)); }

private slots:
    // Each row gives manifest text in the kind/id/time/name NUL line-feed form, the expected
    // ParseItems result, and how many items end up in the vector. Every passing row expects
    // S_FALSE.
    void parse_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<HRESULT>("result");
        QTest::addColumn<int>("count");

        using namespace std::string_literals;
        auto b = [](const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); };
        // Empty input is a complete parse with no items and the same S_FALSE result as any other
        // success.
        QTest::newRow("empty") << QByteArray() << S_FALSE << 0;
        QTest::newRow("one file") << b("F/1/132000000000000000/a.txt\0\n"s) << S_FALSE << 1;
        QTest::newRow("folder and file") << b("D/3/0/Docs\0\nF/4/5/b\0\n"s) << S_FALSE << 2;
        // Spaces before each field are skipped, and a line of only spaces is skipped as well.
        QTest::newRow("white space before fields") << b("  \nF /1 / 7 /x\0\n"s) << S_FALSE << 1;
        // Up to two stray bytes between the name's NUL and the line feed are accepted; the next
        // row shows that three fail the whole parse.
        QTest::newRow("two bytes before line feed") << b("F/1/0/x\0ab\n"s) << S_FALSE << 1;
        QTest::newRow("three bytes before line feed") << b("F/1/0/x\0abc\n"s) << E_FAIL << 0;
        // The first line parses before the second fails, so the vector keeps that item: the result
        // is E_FAIL with a count of 1.
        QTest::newRow("last line without line feed") << b("F/1/0/x\0\nF/2/0/y\0"s) << E_FAIL << 1;
        // The name must end in a NUL; a line feed alone does not end it.
        QTest::newRow("no NUL") << b("F/1/0/x\n"s) << E_FAIL << 0;
        QTest::newRow("bad kind") << b("X/1/0/x\0\n"s) << E_FAIL << 0;
        QTest::newRow("missing separator") << b("F1/0/x\0\n"s) << E_FAIL << 0;
        // The id is an unsigned 32-bit number and the time an unsigned 64-bit number. One past
        // either maximum fails, and the maximums themselves (4294967295 and 18446744073709551615)
        // parse.
        QTest::newRow("signed id") << b("F/-1/0/x\0\n"s) << E_FAIL << 0;
        QTest::newRow("id overflow") << b("F/4294967296/0/x\0\n"s) << E_FAIL << 0;
        QTest::newRow("time overflow") << b("F/1/18446744073709551616/x\0\n"s) << E_FAIL << 0;
        QTest::newRow("largest values") << b("F/4294967295/18446744073709551615/x\0\n"s) << S_FALSE << 1;
        QTest::newRow("missing number") << b("F//0/x\0\n"s) << E_FAIL << 0;
    }

    void parse()
    {
        QFETCH(QByteArray, text);
        QFETCH(HRESULT, result);
        QFETCH(int, count);
        FolderManifest::Items items;
        // The length is passed explicitly, so the NULs inside a row are part of the input and do
        // not end it.
        QCOMPARE(FolderManifest::ParseItems(text.constData(), static_cast<std::size_t>(text.size()), &items), result);
        QCOMPARE(static_cast<int>(items.size()), count);
    }

    void writeReadRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::newRow("plain") << "report.txt" << false;
        // The name comes back whole even though it holds the field separator and the leading
        // spaces that the parser skips before other fields.
        QTest::newRow("slash and spaces") << "  a / b  " << false;
        QTest::newRow("non-BMP") << QString::fromUtf8("\xF0\x9F\x94\x92 Tresor \xC3\xA4") << true;
        // The name ends at its NUL and not at a line feed, so an embedded line feed survives the
        // round trip.
        QTest::newRow("line feed in name") << "two\nlines" << false;
    }

    void writeReadRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        FolderManifest::Items items;
        // The time 133000000000000123 checks that all of a large 64-bit value's digits survive.
        items.emplace_back(42, name.toStdWString(), folder, 133000000000000123ull);
        const std::string text = FolderManifest::SerializeItems(items);
        const QByteArray utf8 = name.toUtf8();
        // The name must appear in the text as its raw UTF-8 bytes.
        QVERIFY(text.find(std::string(utf8.constData(), utf8.size())) != std::string::npos);
        FolderManifest::Items back;
        QCOMPARE(FolderManifest::ParseItems(text.data(), text.size(), &back), S_FALSE);
        QCOMPARE(back.size(), std::size_t(1));
        QCOMPARE(QString::fromStdWString(back[0].GetName()), name);
        QCOMPARE(back[0].GetId(), 42u);
        QCOMPARE(back[0].IsDirectory(), folder);
        QCOMPARE(back[0].GetTime(), 133000000000000123ull);
    }

    void writeItemOnFailedStream()
    {
        std::ostringstream out;
        out.setstate(std::ios::badbit);
        // WriteItem on a stream that has badbit set reports E_FAIL.
        QCOMPARE(FolderManifestItem().WriteItem(out), E_FAIL);
    }

    void defaultItemIsRoot()
    {
        // A default-constructed item stands for the store root. In an empty folder AddItem starts
        // counting at 1 (see newFolderLoadsEmptyAndSaves), above this 0.
        FolderManifestItem item;
        QCOMPARE(item.GetId(), 0u);
        QVERIFY(item.GetName() == L"Encrypted");
        QVERIFY(item.IsDirectory());
        QCOMPARE(item.GetTime(), 0ull);
    }

    void newFolderLoadsEmptyAndSaves()
    {
        TempStore store;
        QVERIFY(store.IsValid());
        {
            // With no manifest on disk, a writable open loads as an empty listing. The scope ends
            // this manifest before the read-only load below.
            FolderManifest manifest(ManifestOf(store).c_str(), false);
            QVERIFY(manifest.IsLoaded());
            QCOMPARE(manifest.Count(), std::size_t(0));
            FolderManifestItem* item = manifest.AddItem(L"a.txt", false, 5, store.RootW().c_str());
            QCOMPARE(item->GetId(), 1u);
            QCOMPARE(manifest.Save(), S_OK);
        }
        QVERIFY(QFile::exists(ManifestQ(store)));
        QVERIFY(QFile::exists(ManifestQ(store) + ".bak"));
        // The copy is not byte-for-byte the same file as ".manifest", though damagedCopies shows
        // that either one loads the same listing.
        QVERIFY(storetest::ReadAll(ManifestQ(store)) != storetest::ReadAll(ManifestQ(store) + ".bak"));
        // Save writes into ".manifest.new" and renames it into place (see
        // saveSyncsEachCopyBeforeItsRename), so none is left behind.
        QVERIFY(!QFile::exists(ManifestQ(store) + ".new"));
        FolderManifest back(ManifestOf(store).c_str(), true);
        QVERIFY(back.IsLoaded());
        QCOMPARE(back.Count(), std::size_t(1));
        QVERIFY(back.Begin()->GetName() == L"a.txt");
    }

    void nextIdSkipsEntriesOnDisk()
    {
        TempStore store;
        using namespace std::string_literals;
        const std::string text = "F/1/0/a\0\nF/2/0/b\0\nD/7/0/c\0\n"s;
        // Writing the listing directly skips Save, so only ".manifest" exists, with ids 1, 2 and
        // 7.
        QCOMPARE(storetest::WriteEncrypted(ManifestQ(store), QByteArray(text.data(), text.size())), S_OK);
        {
            FolderManifest manifest(ManifestOf(store).c_str(), false);
            QVERIFY(manifest.IsLoaded());
            // The next number is one above the highest listed, 7 + 1 = 8. This manifest is never
            // saved, so the next load again sees only 1, 2 and 7.
            QCOMPARE(manifest.AddItem(L"d", false, 0, store.RootW().c_str())->GetId(), 8u);
        }
        QVERIFY(QDir().mkpath(store.Root() + "/8"));
        FolderManifest manifest(ManifestOf(store).c_str(), false);
        // With an entry "8" now on disk, AddItem also passes over that number and hands out 9. A
        // root path with a trailing slash still finds the entry.
        QCOMPARE(manifest.AddItem(L"d", false, 0, (store.RootW() + L"/").c_str())->GetId(), 9u);
    }

    // Lookup by name ignores case, also for Cyrillic letters, and matches whole names only.
    void findItems_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("found");
        QTest::newRow("same") << "Report.txt"
                              << "Report.txt" << true;
        QTest::newRow("other case") << "Report.TXT"
                                    << "report.txt" << true;
        QTest::newRow("cyrillic case") << QString::fromUtf8("\xD0\x94\xD0\x9E\xD0\x9A") // ДОК
                                       << QString::fromUtf8("\xD0\xB4\xD0\xBE\xD0\xBA") << true; // док
        QTest::newRow("prefix only") << "Report"
                                     << "Report.txt" << false;
        QTest::newRow("different") << "a"
                                   << "b" << false;
    }

    void findItems()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(bool, found);
        TempStore store;
        FolderManifest manifest(ManifestOf(store).c_str(), false);
        // "other" takes id 1, so the stored name gets id 2, which the checks below rely on.
        manifest.AddItem(L"other", false, 0, store.RootW().c_str());
        manifest.AddItem(stored.toStdWString().c_str(), false, 0, store.RootW().c_str());
        const auto it = manifest.FindItemByName(asked.toStdWString().c_str());
        QCOMPARE(it != manifest.End(), found);
        if (found) {
            QCOMPARE(QString::fromStdWString(it->GetName()), stored);
            QCOMPARE(it->GetId(), 2u);
        }
        // FindItemById takes the number as text: "2" is listed and "3" is not.
        QVERIFY(manifest.FindItemById(L"2") != manifest.End());
        QVERIFY(manifest.FindItemById(L"3") == manifest.End());
    }

    // Both "Case.txt" and "case.txt" listed: each name finds its own item, whichever was listed first; a name
    // listed in neither spelling falls back to the first ignoring case.
    void exactNamePreferred_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<uint>("id");
        QTest::newRow("second exact") << "Case.txt"
                                      << "case.txt"
                                      << "case.txt" << 2u;
        QTest::newRow("first exact") << "Case.txt"
                                     << "case.txt"
                                     << "Case.txt" << 1u;
        QTest::newRow("neither exact") << "Case.txt"
                                       << "case.txt"
                                       << "CASE.TXT" << 1u;
    }

    void exactNamePreferred()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, asked);
        QFETCH(uint, id);
        TempStore store;
        // The listing is written straight to disk so that it holds both spellings.
        const QByteArray text
            = "F/1/0/" + first.toUtf8() + QByteArray("\0\n", 2) + "F/2/0/" + second.toUtf8() + QByteArray("\0\n", 2);
        QCOMPARE(storetest::WriteEncrypted(ManifestQ(store), text), S_OK);
        FolderManifest manifest(ManifestOf(store).c_str(), false);
        QVERIFY(manifest.IsLoaded());
        const auto it = manifest.FindItemByName(asked.toStdWString().c_str());
        QVERIFY(it != manifest.End());
        QCOMPARE(it->GetId(), id);
        // Still so after the lookup is rebuilt and after an item is added.
        manifest.SortItems();
        QVERIFY(manifest.AddItem(L"x", false, 0, store.RootW().c_str()));
        QCOMPARE(manifest.FindItemByName(asked.toStdWString().c_str())->GetId(), id);
    }

    // A number listed twice makes two items share one entry: the folder is refused as tampered and a delete of
    // either item removes nothing.
    void repeatedIdRefused()
    {
        TempStore store;
        // The length of 26 counts the embedded NULs, which a plain C string would stop at.
        const QByteArray text("D/5/0/folder\0\nF/5/0/file\0\n", 26);
        QCOMPARE(storetest::WriteEncrypted(ManifestQ(store), text), S_OK);
        QVERIFY(QDir().mkpath(store.Root() + "/5"));
        QVERIFY(storetest::WriteAll(store.Root() + "/5/kept", "kept"));
        {
            FolderManifest manifest(ManifestOf(store).c_str(), true);
            // A listing with a repeated number does not load, even read-only.
            QVERIFY(!manifest.IsLoaded());
        }
        // The delete is refused before touching anything: the file inside entry 5 still holds its
        // content.
        QCOMPARE(DeleteStoreItem((store.RootW() + L"/5").c_str(), nullptr), E_STORE_TAMPERED);
        QCOMPARE(storetest::ReadAll(store.Root() + "/5/kept"), QByteArray("kept"));
    }

    void removeAndSort()
    {
        TempStore store;
        FolderManifest manifest(ManifestOf(store).c_str(), false);
        manifest.AddItem(L"b", false, 0, store.RootW().c_str());
        manifest.AddItem(L"Z", true, 0, store.RootW().c_str());
        manifest.AddItem(L"A", false, 0, store.RootW().c_str());
        manifest.AddItem(L"a dir", true, 0, store.RootW().c_str());
        // Sorting puts folders before files and orders each group ignoring case, which gives "a
        // dir", "Z", "A", "b".
        manifest.SortItems();
        QStringList order;
        for (auto it = manifest.Begin(); it != manifest.End(); ++it)
            order << QString::fromStdWString(it->GetName());
        QCOMPARE(order, QStringList({"a dir", "Z", "A", "b"}));
        // Removal by name is exact in case, unlike FindItemByName: "B" removes nothing while "b"
        // is listed.
        QVERIFY(!manifest.RemoveItemByName(L"B"));
        QVERIFY(manifest.RemoveItemByName(L"b"));
        // Ids follow the order of adding (b 1, Z 2, A 3, a dir 4), so id 2 removes "Z". The text
        // form "2" then finds nothing, leaving 4 - 2 = 2 items.
        QVERIFY(manifest.RemoveItemById(2u));
        QVERIFY(!manifest.RemoveItemById(L"2"));
        QCOMPARE(manifest.Count(), std::size_t(2));
    }

    // Removing an item takes its name out of the lookup and keeps the other names pointing at their own items.
    void removedNameIsNotFound_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("removed");
        QTest::newRow("last, by id") << "id"
                                     << "c";
        QTest::newRow("first, by id") << "id"
                                      << "a";
        QTest::newRow("middle, by id text") << "id text"
                                            << "b";
        QTest::newRow("first, by name") << "name"
                                        << "a";
        QTest::newRow("last, by name") << "name"
                                       << "c";
        QTest::newRow("first, by ids") << "ids"
                                       << "a";
        QTest::newRow("middle, by ids") << "ids"
                                        << "b";
    }

    void removedNameIsNotFound()
    {
        QFETCH(QString, how);
        QFETCH(QString, removed);
        TempStore store;
        FolderManifest manifest(ManifestOf(store).c_str(), false);
        const QStringList names {"a", "b", "c"};
        for (const QString& name : names)
            QVERIFY(manifest.AddItem(name.toStdWString().c_str(), false, 0, store.RootW().c_str()));
        // The names were added in order, so "a", "b" and "c" hold ids 1, 2 and 3.
        const std::uint32_t id = manifest.FindItemByName(removed.toStdWString().c_str())->GetId();
        if (how == QLatin1String("id"))
            QVERIFY(manifest.RemoveItemById(id));
        else if (how == QLatin1String("id text"))
            QVERIFY(manifest.RemoveItemById(std::to_wstring(id).c_str()));
        else if (how == QLatin1String("ids"))
            QCOMPARE(manifest.RemoveItemsById({id, 99, id}), std::size_t(1));
        else
            QVERIFY(manifest.RemoveItemByName(removed.toStdWString().c_str()));

        QVERIFY(manifest.FindItemByName(removed.toStdWString().c_str()) == manifest.End());
        // The lookup ignores case, so the upper-case spelling must also find nothing after the
        // removal.
        QVERIFY(manifest.FindItemByName(removed.toUpper().toStdWString().c_str()) == manifest.End());
        // Another item takes the freed place at the end: the removed name still finds nothing.
        QVERIFY(manifest.AddItem(L"later", false, 0, store.RootW().c_str()));
        QVERIFY(manifest.FindItemByName(removed.toStdWString().c_str()) == manifest.End());
        for (const QString& name : names) {
            if (name == removed)
                continue;
            const auto it = manifest.FindItemByName(name.toStdWString().c_str());
            QVERIFY(it != manifest.End());
            QCOMPARE(QString::fromStdWString(it->GetName()), name);
        }
        // The name is free again, for a new item with a new number.
        const FolderManifestItem* again
            = manifest.AddItem(removed.toStdWString().c_str(), false, 0, store.RootW().c_str());
        QVERIFY(again);
        const auto found = manifest.FindItemByName(removed.toStdWString().c_str());
        QVERIFY(found != manifest.End());
        // The lookup must point at the new item, not at a stale place left by the removed one.
        QCOMPARE(found->GetId(), again->GetId());
    }

    void readOnlySaveWritesNothing()
    {
        TempStore store;
        FolderManifest manifest(ManifestOf(store).c_str(), true);
        manifest.AddItem(L"x", false, 0, store.RootW().c_str());
        // A read-only manifest accepts AddItem in memory, but Save refuses with E_READ_ONLY and
        // creates neither file.
        QCOMPARE(manifest.Save(), E_READ_ONLY);
        QVERIFY(!QFile::exists(ManifestQ(store)));
        QVERIFY(!QFile::exists(ManifestQ(store) + ".bak"));
    }

    // Which copy a load takes when one or both are damaged.
    void damagedCopies_data()
    {
        // The rows also use "repeated", "truncated" and "one item", handled in the loop below.
        QTest::addColumn<QString>("manifest"); // "ok", "flipped", "missing", "malformed"
        QTest::addColumn<QString>("backup");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("count");
        QTest::newRow("flipped manifest uses copy") << "flipped"
                                                    << "ok" << true << 2;
        QTest::newRow("missing manifest uses copy") << "missing"
                                                    << "ok" << true << 2;
        QTest::newRow("flipped copy unused") << "ok"
                                             << "flipped" << true << 2;
        QTest::newRow("both flipped") << "flipped"
                                      << "flipped" << false << 0;
        QTest::newRow("flipped without copy") << "flipped"
                                              << "missing" << false << 0;
        QTest::newRow("malformed text uses copy") << "malformed"
                                                  << "ok" << true << 2;
        QTest::newRow("repeated number uses copy") << "repeated"
                                                   << "ok" << true << 2;
        QTest::newRow("malformed without copy") << "malformed"
                                                << "missing" << false << 0;
        QTest::newRow("missing manifest, malformed copy") << "missing"
                                                          << "malformed" << false << 0;
        QTest::newRow("truncated manifest") << "truncated"
                                            << "ok" << true << 2;
        // The plain-size field has no MAC: one item's worth less still parses, but the ciphertext is longer.
        QTest::newRow("size field says one item") << "one item"
                                                  << "ok" << true << 2;
        // Without a good copy, the shortened listing is refused instead of being loaded as one
        // item.
        QTest::newRow("size field says one item, no copy") << "one item"
                                                           << "missing" << false << 0;
    }

    void damagedCopies()
    {
        QFETCH(QString, manifest);
        QFETCH(QString, backup);
        QFETCH(bool, loaded);
        QFETCH(int, count);
        TempStore store;
        {
            // Saving two items first gives both files a good listing before one or both are
            // damaged.
            FolderManifest m(ManifestOf(store).c_str(), false);
            m.AddItem(L"one", false, 0, store.RootW().c_str());
            m.AddItem(L"two", true, 0, store.RootW().c_str());
            QCOMPARE(m.Save(), S_OK);
        }
        const QString paths[2] = {ManifestQ(store), ManifestQ(store) + ".bak"};
        const QString states[2] = {manifest, backup};
        for (int i = 0; i < 2; ++i) {
            // Each state damages one file in its own way: one byte changed at kKeyBlobMacOffset,
            // the file removed, valid encrypted text that does not parse or repeats a number, the
            // file cut to 100 bytes, or the size field set to one line.
            if (states[i] == "flipped")
                QVERIFY(storetest::FlipByte(paths[i], storetest::kKeyBlobMacOffset));
            else if (states[i] == "missing")
                QVERIFY(QFile::remove(paths[i]));
            else if (states[i] == "malformed")
                QCOMPARE(storetest::WriteEncrypted(paths[i], QByteArray("F/1/0/one\0\nQ", 12)), S_OK);
            else if (states[i] == "repeated")
                QCOMPARE(storetest::WriteEncrypted(paths[i], QByteArray("F/1/0/one\0\nD/1/0/two\0\n", 22)), S_OK);
            else if (states[i] == "truncated")
                QVERIFY(QFile::resize(paths[i], 100));
            else if (states[i] == "one item")
                QVERIFY(SetPlainSize(paths[i], 11)); // "F/N/0/one\0\n"
        }
        const QByteArray before[2] = {storetest::ReadAll(paths[0]), storetest::ReadAll(paths[1])};
        {
            // This open is writable, so the load may not repair a bad copy from a good one either.
            FolderManifest m(ManifestOf(store).c_str(), false);
            QCOMPARE(m.IsLoaded(), loaded);
            if (loaded)
                QCOMPARE(static_cast<int>(m.Count()), count);
        }
        // Loading never rewrites either copy.
        QCOMPARE(storetest::ReadAll(paths[0]), before[0]);
        QCOMPARE(storetest::ReadAll(paths[1]), before[1]);
    }

    // Each copy reaches the device whole before the next step: its content before its rename (synced itself, or
    // with what the listing names by one flush of the file system), its folder after it, ".manifest" before
    // ".manifest.bak", so that a pulled stick always leaves one whole listing.
    void saveSyncsEachCopyBeforeItsRename_data()
    {
        QTest::addColumn<bool>("flushFileSystem");
        QTest::newRow("each copy synced") << false;
        QTest::newRow("one flush of the file system") << true;
    }

    void saveSyncsEachCopyBeforeItsRename()
    {
        QFETCH(bool, flushFileSystem);
        TempStore store;
        FolderManifest manifest(ManifestOf(store).c_str(), false);
        QVERIFY(manifest.IsLoaded());
        QVERIFY(manifest.AddItem(L"a.txt", false, 5, store.RootW().c_str()));
        // While steps is in scope, it lists the save's syncs and renames as text such as "rename
        // .manifest.new .manifest".
        RecordingSteps steps;
        QCOMPARE(manifest.Save(flushFileSystem), S_OK);
        const QString folder = QFileInfo(store.Root()).fileName();
        // Both copies are whole before either rename, so one flush of the folder after both renames will do.
        const QStringList expected = flushFileSystem
            ? QStringList({"sync file system " + folder, "rename .manifest.new .manifest",
                           "rename .manifest.bak.new .manifest.bak", "sync folder " + folder})
            : QStringList({"sync .manifest.new", "rename .manifest.new .manifest", "sync .manifest.bak.new",
                           "rename .manifest.bak.new .manifest.bak", "sync folder " + folder});
        QCOMPARE(steps.steps, expected);
    }

    // Whether the device holds the new listing: a ".manifest" renamed into place whose folder flush then failed is
    // saved (the caller keeps what it records) but not confirmed; the copy's flush does not concern the listing.
    void saveSaysWhetherTheDeviceConfirmed_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("nothing fails") << "" << true << true;
        QTest::newRow("folder flush after the rename") << "sync folder" << true << false;
        // The copy's rename failing leaves ".manifest" in place and flushed, so the save is still
        // saved and confirmed.
        QTest::newRow("the copy's rename") << "rename .manifest.bak.new" << true << true;
        QTest::newRow("the listing's rename") << "rename .manifest.new" << false << false;
    }

    void saveSaysWhetherTheDeviceConfirmed()
    {
        QFETCH(QString, failing);
        QFETCH(bool, saved);
        QFETCH(bool, confirmed);
        TempStore store;
        FolderManifest manifest(ManifestOf(store).c_str(), false);
        QVERIFY(manifest.AddItem(L"a.txt", false, 5, store.RootW().c_str()));
        RecordingSteps steps;
        steps.failing = failing;
        // onDevice starts as the opposite of the expected value, so the comparison proves that
        // Save wrote it.
        bool onDevice = !confirmed;
        QCOMPARE(SUCCEEDED(manifest.Save(false, &onDevice)), saved);
        QCOMPARE(onDevice, confirmed);
    }

    // A ".manifest" whose plain-size field was changed decrypts to a shorter listing that may still parse. It is not
    // used: the load takes the copy, and the next save writes the whole listing into both files, never the shorter
    // one over the good copy.
    void lyingSizeNeverReachesTheCopy_data()
    {
        // Each line, "F/n/0/itemn" plus NUL and line feed, is 13 bytes, so 52 covers four lines,
        // 65 five and 79 one byte past the end.
        QTest::addColumn<std::uint32_t>("size"); // the six lines take 13 bytes each, 78 in all
        QTest::newRow("four of six") << 52u;
        QTest::newRow("none of six") << 0u;
        QTest::newRow("five of six, within the last block") << 65u;
        QTest::newRow("more than written") << 79u;
    }

    void lyingSizeNeverReachesTheCopy()
    {
        QFETCH(std::uint32_t, size);
        TempStore store;
        {
            FolderManifest m(ManifestOf(store).c_str(), false);
            for (int i = 1; i <= 6; ++i)
                m.AddItem(QStringLiteral("item%1").arg(i).toStdWString().c_str(), false, 0, store.RootW().c_str());
            QCOMPARE(m.Save(), S_OK);
        }
        // Only ".manifest" gets the false size; the copy stays whole.
        QVERIFY(SetPlainSize(ManifestQ(store), size));
        {
            FolderManifest m(ManifestOf(store).c_str(), false);
            QVERIFY(m.IsLoaded());
            // Six items means the load took the copy and not the shorter ".manifest".
            QCOMPARE(m.Count(), std::size_t(6));
            m.AddItem(L"new", false, 0, store.RootW().c_str());
            QCOMPARE(m.Save(), S_OK);
        }
        for (const QString& file : {ManifestQ(store), ManifestQ(store) + ".bak"}) {
            const QByteArray text = store.DecryptStoreFile(file);
            FolderManifest::Items items;
            QCOMPARE(FolderManifest::ParseItems(text.constData(), static_cast<std::size_t>(text.size()), &items),
                     S_FALSE);
            // Both files hold all seven items after the save: the six old ones and "new".
            QCOMPARE(items.size(), std::size_t(7));
        }
    }

    // A name that begins with U+FEFF keeps it through a save and a load: it is a character of the name there.
    void leadingByteOrderMarkIsKept()
    {
        const QString name = QString(QChar(0xFEFF)) + QStringLiteral("notes.txt");
        FolderManifest::Items items;
        items.emplace_back(7, name.toStdWString(), false, 0);
        const std::string text = FolderManifest::SerializeItems(items);
        FolderManifest::Items back;
        QCOMPARE(FolderManifest::ParseItems(text.data(), text.size(), &back), S_FALSE);
        QCOMPARE(back.size(), std::size_t(1));
        // Compared as wide text: Qt's conversion from it drops the mark, which NameToQString keeps.
        QVERIFY(back[0].GetName() == name.toStdWString());
        QCOMPARE(NameToQString(back[0].GetName()), name);

        std::wstring decoded;
        // NameFromUtf8 keeps the UTF-8 bytes EF BB BF at the start as U+FEFF, the first character
        // of the name.
        QVERIFY(NameFromUtf8("\xEF\xBB\xBFnotes.txt", &decoded));
        QVERIFY(decoded == name.toStdWString());
        // The lone byte E9 is not valid UTF-8, so decoding fails.
        QVERIFY(!NameFromUtf8("caf\xE9", &decoded));
        QVERIFY(!NameFromUtf8("\xED\xA0\x80", &decoded)); // an encoded surrogate
    }

    // A save whose copy ".manifest.bak" cannot be renewed after ".manifest" is in place has saved: its result and
    // what the operations built on it keep say what the listing on disk holds. One whose ".manifest" cannot be
    // renewed has not.
    void saveResultSaysWhatIsOnDisk_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("saved");
        // Each operation runs twice, once with the copy's rename failing and once with the
        // listing's rename failing, for eight rows.
        for (const char* operation : {"save", "new folder", "add file", "delete"}) {
            QTest::addRow("%s, copy not renewed", operation) << operation << ".manifest.bak" << true;
            QTest::addRow("%s, manifest not renewed", operation) << operation << ".manifest" << false;
        }
    }

    void saveResultSaysWhatIsOnDisk()
    {
        QFETCH(QString, operation);
        QFETCH(QString, failing);
        QFETCH(bool, saved);
        TempStore store;
        const QString source = store.WriteHostFile("old.txt", "old");
        FileInfoRecord record {};
        std::wcscpy(record.name, L"old.txt");
        std::uint32_t oldId = 0;
        // Storing old.txt first gives the folder a listing and gives the delete row an entry.
        // oldId receives that entry's number.
        QCOMPARE(AddFileToStore(source.toStdWString().c_str(), store.RootW().c_str(), &record, &oldId, nullptr, nullptr,
                                false),
                 S_OK);

        HRESULT hr = E_FAIL;
        std::wstring changed; // the name the operation adds or removes
        {
            RecordingSteps steps;
            // The rename of the ".new" file onto the named copy is the step made to fail.
            steps.failing = "rename " + failing + ".new";
            if (operation == "save") {
                FolderManifest manifest(ManifestOf(store).c_str(), false);
                const FolderManifestItem* item = manifest.AddItem(L"listed", true, 0, store.RootW().c_str());
                QVERIFY(item);
                QVERIFY(QDir().mkdir(store.Root() + "/" + QString::number(item->GetId())));
                changed = L"listed";
                hr = manifest.Save();
                // What a caller does with a save that failed.
                if (FAILED(hr))
                    QVERIFY(QDir().rmdir(store.Root() + "/" + QString::number(item->GetId())));
            } else if (operation == "new folder") {
                std::wstring path;
                FolderManifestItem item;
                changed = L"folder";
                hr = MakeStoreDirectory(store.RootW().c_str(), changed.c_str(), path, item);
            } else if (operation == "add file") {
                const QString added = store.WriteHostFile("new.txt", "new");
                std::wcscpy(record.name, L"new.txt");
                changed = record.name;
                hr = AddFileToStore(added.toStdWString().c_str(), store.RootW().c_str(), &record, nullptr, nullptr,
                                    nullptr, false);
            } else {
                changed = L"old.txt";
                hr = DeleteStoreItem((store.RootW() + L"/" + std::to_wstring(oldId)).c_str(), nullptr);
            }
            // Proves the failing rename was actually attempted, so the row tests what it names.
            QVERIFY(steps.steps.contains("rename " + failing + ".new " + failing));
        }
        QCOMPARE(SUCCEEDED(hr), saved);

        // The listing holds the change exactly when the result says it was made, and every item listed has its
        // entry, with no entry left over.
        FolderManifest manifest(ManifestOf(store).c_str(), true);
        QVERIFY(manifest.IsLoaded());
        const bool listed = manifest.FindItemByName(changed.c_str()) != manifest.End();
        // A delete that saved leaves the name unlisted; the other operations leave it listed
        // exactly when they saved.
        QCOMPARE(listed, operation == "delete" ? !saved : saved);
        // Hidden files are included, so a leftover ".new" file would also break the match between
        // entries and items.
        QStringList entries = QDir(store.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        entries.removeAll(".manifest");
        entries.removeAll(".manifest.bak");
        QStringList items;
        for (auto it = manifest.Begin(); it != manifest.End(); ++it)
            items << QString::fromStdWString(it->ItemFileName());
        entries.sort();
        items.sort();
        // Every listed item has its entry on disk, and no entry is left that the listing does not
        // name.
        QCOMPARE(entries, items);
    }

    // A pipe or device node in place of a manifest copy is never opened (a read would block the caller,
    // which may be the GUI thread): the folder counts as tampered at once.
    void nonRegularManifestRefused_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fifo");
        QTest::newRow("pipe as manifest") << ".manifest" << true;
        QTest::newRow("pipe as copy") << ".manifest.bak" << true;
        QTest::newRow("device as manifest") << ".manifest" << false;
    }

    void nonRegularManifestRefused()
    {
        QFETCH(QString, file);
        QFETCH(bool, fifo);
        TempStore store;
        const QByteArray path = QFile::encodeName(store.Root() + "/" + file);
        if (fifo)
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else if (::mknod(path.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("cannot make a device node here");
        // loaded starts as true, so the check below proves that the reader set it to false.
        std::atomic<bool> loaded {true};
        // The load runs on its own thread, so a blocking open shows up as a timeout instead of
        // hanging the whole test.
        QThread* reader = QThread::create([&] {
            FolderManifest manifest(ManifestOf(store).c_str(), true);
            loaded = manifest.IsLoaded();
        });
        reader->start();
        const bool finished = reader->wait(5000);
        if (!finished) {
            // Release the blocked reader before failing.
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            if (!reader->wait(10000))
                QFAIL("the reader stays blocked in the manifest"); // left running: deleting it would abort
        }
        delete reader;
        QVERIFY(finished);
        QVERIFY(!loaded);
        const QString src = store.WriteHostFile("a", "a");
        FileInfoRecord r {};
        std::wcscpy(r.name, L"a");
        // Adding a file into the folder also fails as tampered, not only the direct load.
        QCOMPARE(
            AddFileToStore(src.toStdWString().c_str(), store.RootW().c_str(), &r, nullptr, nullptr, nullptr, false),
            E_STORE_TAMPERED);
    }

    void writableManifestsSerialise()
    {
        TempStore store;
        std::atomic<int> inside {0};
        std::atomic<int> maxInside {0};
        auto work = [&] {
            for (int i = 0; i < 20; ++i) {
                // Each iteration holds a writable manifest for its whole body. inside counts the
                // threads holding one, so a maxInside of 1 means the two threads never held one at
                // the same time.
                FolderManifest m(ManifestOf(store).c_str(), false);
                const int now = ++inside;
                maxInside = std::max(maxInside.load(), now);
                // The same thread may hold a second writable manifest.
                FolderManifest nested((store.RootW() + L"/sub/.manifest").c_str(), false);
                QThread::usleep(200);
                --inside;
            }
        };
        QThread* a = QThread::create(work);
        QThread* b = QThread::create(work);
        a->start();
        b->start();
        QVERIFY(a->wait(60000));
        QVERIFY(b->wait(60000));
        delete a;
        delete b;
        QCOMPARE(maxInside.load(), 1);
    }

    void manifestFileNames()
    {
        // Only the two exact, case-sensitive names count; the ".new" temporary and a null pointer
        // do not.
        QVERIFY(IsManifestFileName(L".manifest"));
        QVERIFY(IsManifestFileName(L".manifest.bak"));
        QVERIFY(!IsManifestFileName(L".Manifest"));
        QVERIFY(!IsManifestFileName(L".manifest.new"));
        QVERIFY(!IsManifestFileName(nullptr));
    }
};

// QTEST_GUILESS_MAIN supplies main and runs the slots without a GUI application. The .moc include
// is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestFolderManifest)
#include "TestFolderManifest.moc"
