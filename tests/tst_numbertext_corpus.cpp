#include "invariants.h"

#include <QDir>
#include <QTest>

using namespace Zerudazer;

// Every seed of the fuzzer and every crash file it ever found, through the fuzzer's own
// invariants, so the normal build keeps them holding without clang.
class TestNumberTextCorpus : public QObject
{
    Q_OBJECT

private slots:
    void invariants_data();
    void invariants();
};

void TestNumberTextCorpus::invariants_data()
{
    QTest::addColumn<QString>("path");

    for (const char *folder : {"corpus", "regressions"}) {
        const QDir dir(QStringLiteral(ZERUDAZER_FUZZ_DIR "/") + QLatin1StringView(folder));
        QVERIFY2(dir.exists(), qPrintable(dir.path()));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            QTest::addRow("%s/%s", folder, qPrintable(name)) << dir.filePath(name);
    }
}

void TestNumberTextCorpus::invariants()
{
    QFETCH(QString, path);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(checkNumberText(file.readAll()), QString());
}

QTEST_GUILESS_MAIN(TestNumberTextCorpus)
#include "tst_numbertext_corpus.moc"
