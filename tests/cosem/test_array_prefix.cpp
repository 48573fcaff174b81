// The complete elements of an array whose encoding comes in pieces: golden bytes written by
// hand from IEC 62056-6-2, cut at every length, fed in pieces, and headers and elements that
// are not what they claim.
#include <QtTest>

#include "cosem/axdr.h"

using namespace cosem;

namespace {
std::vector<uint8_t> bytes(const QString& hex) { return FromHex(hex.toStdString()); }

// array of 3 entries, each structure {long-unsigned n, double-long-unsigned 10 n}.
const QString kThreeEntries = QStringLiteral(
    "0103"
    "0202 120001 060000000A"
    "0202 120002 0600000014"
    "0202 120003 060000001E");
constexpr size_t kHeader = 2;
constexpr size_t kEntrySize = 10;

std::vector<Value> TakeAll(const std::vector<uint8_t>& data, size_t size, ArrayPrefixDecoder& d) {
  std::vector<Value> items;
  const DLMS_ERROR_CODE r = d.Take(data.data(), size, items);
  if (r != DLMS_ERROR_CODE_OK) qWarning("Take gave %d", int(r));
  return items;
}
}  // namespace

class TestArrayPrefix : public QObject {
  Q_OBJECT

 private slots:
  // Cut anywhere, the elements before the cut are taken and the one it falls in is not.
  void cutAtEveryLength() {
    const std::vector<uint8_t> data = bytes(kThreeEntries);
    QCOMPARE(data.size(), kHeader + 3 * kEntrySize);
    for (size_t n = 0; n <= data.size(); ++n) {
      ArrayPrefixDecoder d;
      const std::vector<Value> items = TakeAll(data, n, d);
      const size_t whole = n < kHeader ? 0 : (n - kHeader) / kEntrySize;
      QCOMPARE(items.size(), whole);
      QCOMPARE(d.HasHeader(), n >= kHeader);
      QCOMPARE(d.Declared(), n >= kHeader ? size_t(3) : size_t(0));
      for (size_t i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i].Type(), DLMS_DATA_TYPE_STRUCTURE);
        QCOMPARE(items[i].Items()[0].ToInt(), int(i + 1));
        QCOMPARE(items[i].Items()[1].ToInt(), int(10 * (i + 1)));
      }
    }
  }

  // Fed byte by byte, each element is taken once, as the whole array's decoder gives it.
  void piecesGiveTheWholeArraysElements() {
    const std::vector<uint8_t> data = bytes(kThreeEntries);
    Value whole;
    size_t pos = 0;
    QCOMPARE(DecodeValue(data.data(), data.size(), pos, whole), DLMS_ERROR_CODE_OK);
    ArrayPrefixDecoder d;
    std::vector<Value> items;
    for (size_t n = 0; n <= data.size(); ++n) {
      QCOMPARE(d.Take(data.data(), n, items), DLMS_ERROR_CODE_OK);
    }
    QCOMPARE(items, std::vector<Value>(whole.Items()));
    QCOMPARE(d.Taken(), size_t(3));
    // Bytes after the declared elements are not an element of it.
    std::vector<uint8_t> more = data;
    more.insert(more.end(), {0x12, 0x00, 0x04});
    QCOMPARE(d.Take(more.data(), more.size(), items), DLMS_ERROR_CODE_OK);
    QCOMPARE(items.size(), size_t(3));
  }

  void headers_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("declared");
    QTest::addColumn<int>("taken");
    QTest::newRow("long count, one element so far")
        << "018201 00 0202120001060000000A" << int(DLMS_ERROR_CODE_OK) << 256 << 1;
    QTest::newRow("long count cut in its length") << "0182 01" << int(DLMS_ERROR_CODE_OK) << 0 << 0;
    // A count far above the bytes is outside input: only what decodes is taken.
    QTest::newRow("count 2^32-1") << "0184FFFFFFFF 1200 07" << int(DLMS_ERROR_CODE_OK) << -1 << 1;
    QTest::newRow("empty array") << "0100 1200 07" << int(DLMS_ERROR_CODE_OK) << 0 << 0;
    QTest::newRow("five length bytes")
        << "0185 0000000001 1200 07" << int(DLMS_ERROR_CODE_MALFORMED_DATA) << 0 << 0;
    QTest::newRow("a structure, not an array")
        << "0202 1200 07 1200 08" << int(DLMS_ERROR_CODE_UNMATCHED_TYPE) << 0 << 0;
    // An element that never decodes stops the taking; it is not skipped.
    QTest::newRow("unknown tag in the second element")
        << "0103 120001 07 120003" << int(DLMS_ERROR_CODE_OK) << 3 << 1;
  }
  void headers() {
    QFETCH(QString, hex);
    QFETCH(int, result);
    QFETCH(int, declared);
    QFETCH(int, taken);
    const std::vector<uint8_t> data = bytes(hex);
    ArrayPrefixDecoder d;
    std::vector<Value> items;
    QCOMPARE(int(d.Take(data.data(), data.size(), items)), result);
    if (declared >= 0)
      QCOMPARE(d.Declared(), size_t(declared));
    else
      QCOMPARE(d.Declared(), size_t(0xFFFFFFFFu));
    QCOMPARE(items.size(), size_t(taken));
    QCOMPARE(d.Taken(), size_t(taken));
  }

  // Fewer bytes than already taken are not the same transfer; a reset starts a new one.
  void shorterBytesAreRefusedUntilReset() {
    const std::vector<uint8_t> data = bytes(kThreeEntries);
    ArrayPrefixDecoder d;
    std::vector<Value> items;
    QCOMPARE(d.Take(data.data(), 22, items), DLMS_ERROR_CODE_OK);
    QCOMPARE(items.size(), size_t(2));
    QCOMPARE(d.Take(data.data(), 12, items), DLMS_ERROR_CODE_INVALID_PARAMETER);
    QCOMPARE(items.size(), size_t(2));
    d.Reset();
    items.clear();
    QCOMPARE(d.Take(data.data(), 12, items), DLMS_ERROR_CODE_OK);
    QCOMPARE(items.size(), size_t(1));
  }
};

QTEST_GUILESS_MAIN(TestArrayPrefix)
#include "test_array_prefix.moc"
