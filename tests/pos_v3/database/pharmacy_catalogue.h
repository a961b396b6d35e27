/*
 * Produces a stream of test items and stores them through a POSItemRepository. next() draws a
 * family by weight, then fills an Entry from that family's row in families(), with m_random as the
 * one source of chance. The order and number of draws therefore fix the result: adding, dropping
 * or moving a draw changes what follows it. download() copies the catalogue and replays the copy
 * once per kind of record, while the object itself moves on, so a second download continues with
 * new items. texts() and typedPart() turn entries into search input.
 */
#pragma once

#include "pos_v3/database/repositories/pos_item_repository.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

// A pharmacy's catalogue shaped like a real one, the same for the same seed: families of items whose
// codes share a prefix (so the items holding a word sit together in code order) in several shapes;
// titles in Latin, Arabic and Greek script and accented letters, with strengths and dosage forms;
// group ids with symbols; descriptions made of sentences many items share; barcodes of several kinds;
// batches and serials in several shapes; up to twelve active ingredients drawn from thousands of
// names. Items come in the order a service adds them: each family's new codes after its earlier ones.
class PharmacyCatalogue
{
public:
    // A small, fast generator with the same sequence on every machine.
    struct Random
    {
        quint64 state;

        // Adds a constant to the state and returns a scrambled copy of the sum. Unsigned
        // arithmetic wraps around by the rules of the language, so the sequence depends on nothing
        // but the starting state.
        quint64 next()
        {
            quint64 z = (state += 0x9E3779B97F4A7C15ULL);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            return z ^ (z >> 31);
        }
        // Gives 0 to count - 1. count must be above 0: a remainder by 0 is undefined, and a
        // negative count turns into a huge unsigned one.
        int below(int count) { return int(next() % quint64(count)); }
        // Takes one draw whatever the percentage, so chance(0) is false and chance(100) true, but
        // both still move the sequence on.
        bool chance(int percent) { return below(100) < percent; }
        // Returns a reference into the list, which must not be empty. With a temporary list, as in
        // title() and barcode(), the reference is valid until the end of the full expression, so
        // the value has to be used there and not kept.
        template<typename List>
        const auto &pick(const List &list)
        {
            return list[below(int(std::size(list)))];
        }
    };

    // An item with the records that point back to it: its prices, batches and serials carry the
    // item's code.
    struct Entry
    {
        POSItem item;
        QList<ItemPrice> prices;
        QList<POSBatch> batches;
        QList<POSSerial> serials;
    };

    explicit PharmacyCatalogue(quint64 seed = 63) : m_random{seed} {}

    // The next item the service sends, with its prices, batches and serials.
    Entry next()
    {
        // Counts items over all families from 0. It goes into the price, batch and serial ids and
        // the description's reference, and keeps price ids distinct between items.
        const int number = m_count++;
        Random &r = m_random;
        // Must stay a reference: nextCode(), description() and ingredient() find the family's
        // index from its address in families(), which a copy would not have.
        const Family &family = families()[std::size_t(familyOf(r))];
        Entry entry;
        POSItem &item = entry.item;
        const QString code = nextCode(family, r);
        item.id = code;
        item.title = title(family, r);
        const auto groups = std::ranges::count_if(family.groups, [](const char *group) { return group != nullptr; });
        item.itemGroup = LocalizedObject(QString::fromUtf8(family.groups[std::size_t(r.below(int(groups)))]), QString());
        item.description = description(family, r, number);
        item.priceListRate = 1 + r.below(40000) / 100.0;
        // About one item in eight has a quantity of 0, -1 or -2, the others 0 to 399.
        item.quantity = r.chance(12) ? -r.below(3) : r.below(400);
        item.defaultUOM = QStringLiteral("Box");
        item.maxAllowedDiscountPercent = r.below(4) * 5;
        item.taxes = {ItemTax{r.chance(70) ? QStringLiteral("VAT 14%") : QStringLiteral("Exempt"), 14, code}};
        item.uoms = {ItemUnitOfMeasurement{code, QStringLiteral("Box"), 1}};
        if (r.chance(40))
            item.uoms << ItemUnitOfMeasurement{code, r.chance(50) ? QStringLiteral("Strip") : QStringLiteral("Unit"), 0.1};
        // Each chance is drawn only when the one before it failed: 15% of items get no barcode,
        // about 55% one, 21% two and 9% three.
        const int barcodes = r.chance(15) ? 0 : r.chance(65) ? 1 : r.chance(70) ? 2 : 3;
        for (int which = 0; which < barcodes; ++which)
            item.barcodes << barcode(r);
        // Families without ingredients leave drugInfo unset. Their rootSets is 0, so ingredient()
        // would have an empty list to pick from.
        if (family.ingredients != Ingredients::None) {
            ItemDrugInfo &info = item.drugInfo.emplace();
            info.genericName = item.title.value_or(QString()).section(QLatin1Char(' '), 0, 0);
            // Only families marked Many draw the 30% chance of a long list, 4 to 12 names.
            // Otherwise it is 1 name in 70% of cases, 2 in 21% and 3 to 5 in 9%.
            const int count = family.ingredients == Ingredients::Many && r.chance(30) ? 4 + r.below(9)
                              : r.chance(70)                                         ? 1
                              : r.chance(70)                                         ? 2
                                                                                     : 3 + r.below(3);
            for (int which = 0; which < count; ++which) {
                const QString ingredient = this->ingredient(family, r);
                // A name drawn twice is kept once, so the list can be shorter than count. The
                // comparison heeds case: ZINC and zinc both stay.
                if (!info.activeIngredients.contains(ingredient))
                    info.activeIngredients << ingredient;
            }
        }
        entry.prices << ItemPrice{QStringLiteral("PRC-%1").arg(number), code, std::nullopt, QStringLiteral("Box"),
                                  QStringLiteral("EGP"), item.priceListRate, QStringLiteral("Retail")};
        item.isBatchRequired = r.chance(family.batchPercent);
        if (item.isBatchRequired) {
            // One or two batches, or one to four in a fifth of the draws. Counting down ends at 1,
            // the one batch that may get a price of its own: 40% of the time, 1 above the item's
            // rate, with an id such as PRC-12-1.
            for (int which = 1 + r.below(r.chance(20) ? 4 : 2); which > 0; --which) {
                entry.batches << batch(code, number, which, r);
                if (which == 1 && r.chance(40))
                    entry.prices << ItemPrice{QStringLiteral("PRC-%1-%2").arg(number).arg(which), code,
                                              entry.batches.back().batchId, QStringLiteral("Box"), QStringLiteral("EGP"),
                                              item.priceListRate + 1, QStringLiteral("Retail")};
            }
        }
        item.isSerialRequired = r.chance(family.serialPercent);
        if (item.isSerialRequired) {
            // 1 to 8 serials. Where the item has batches, a serial names one of them 60% of the
            // time; otherwise its batchNumber stays unset.
            for (int which = 1 + r.below(8); which > 0; --which) {
                std::optional<QString> batchNumber;
                if (!entry.batches.isEmpty() && r.chance(60))
                    batchNumber = r.pick(entry.batches).batchId;
                entry.serials << POSSerial{serial(number, which, r), code, batchNumber,
                                           r.chance(80) ? QStringLiteral("Active") : QStringLiteral("Delivered")};
            }
        }
        return entry;
    }

    // Every item group id the catalogue's items carry.
    static QStringList groupIds()
    {
        QStringList ids;
        for (const Family &family : families()) {
            for (const char *group : family.groups) {
                // Skips the null places and names already listed, so the order is that of first
                // use in families().
                if (group && !ids.contains(QString::fromUtf8(group)))
                    ids << QString::fromUtf8(group);
            }
        }
        return ids;
    }

    // The texts of an entry a search may find, by the item view's column.
    static QList<std::pair<QString, QString>> texts(const Entry &entry)
    {
        // Reads the optional id, title and group id without a check: next() fills them, and an
        // Entry built elsewhere must do so too. The description can be empty.
        const POSItem &item = entry.item;
        QList<std::pair<QString, QString>> texts{{QStringLiteral("id"), *item.id},
                                                 {QStringLiteral("title"), *item.title},
                                                 {QStringLiteral("itemGroupId"), *item.itemGroup.id},
                                                 {QStringLiteral("description"), item.description}};
        for (const POSBatch &batch : entry.batches)
            texts.append({QStringLiteral("batchNumber"), batch.batchId});
        for (const POSSerial &serial : entry.serials)
            texts.append({QStringLiteral("serialNumber"), serial.serialNumber});
        for (const QString &barcode : item.barcodes)
            texts.append({QStringLiteral("barcode"), barcode});
        if (item.drugInfo) {
            for (const QString &ingredient : item.drugInfo->activeIngredients)
                texts.append({QStringLiteral("drugActiveIngredient"), ingredient});
        }
        return texts;
    }

    // A part of a text as a cashier types it: 1 to 12 characters (fewer when the text is shorter),
    // as written, in small letters, in capitals or with one letter's case changed.
    static QString typedPart(const QString &text, int length, Random &random)
    {
        // A longer length is cut to the text's size, and the start is drawn so that the part fits:
        // 4 characters of the 13 in Panadol Extra start at 0 to 9. An empty text gives an empty
        // part.
        const qsizetype size = std::min<qsizetype>(length, text.size());
        QString part = text.mid(random.below(int(text.size() - size + 1)), size);
        switch (random.below(4)) {
        case 0:
            return part;
        case 1:
            return part.toLower();
        case 2:
            return part.toUpper();
        default: {
            // Raises one character: nado at 2 becomes naDo, while a capital or digit stays as it
            // is. The max keeps below() from getting 0 when the part is empty.
            const qsizetype at = random.below(int(std::max<qsizetype>(part.size(), 1)));
            return part.left(at) + part.mid(at, 1).toUpper() + part.mid(at + 1);
        }
        }
    }

    // Stores the next `count` items as the master-data download does: the item pages, then the price
    // pages, then the profile's batches and serials, each list stored a thousand records at a time.
    QCoro::Task<> download(POSItemRepository &repository, int count, int pageSize = 1000)
    {
        // Four passes replay this copy, so they see the same entries without keeping them in
        // memory.
        const PharmacyCatalogue start = *this;
        // Moves the catalogue itself past these items before the first wait. After this loop the
        // coroutine uses start and its parameters, no longer the object.
        for (int stored = 0; stored < count; ++stored)
            next();
        // The writer holds a reference to repository, which must outlive the whole download. Each
        // list is awaited to its end before the next one starts, so no price is handed over before
        // the items are.
        auto items = store<POSItem>(start, count, pageSize, [](const Entry &entry) { return QList<POSItem>{entry.item}; },
                                    [&repository](QList<POSItem> page) { return repository.saveItems(std::move(page)); });
        co_await std::move(items);
        auto prices = store<ItemPrice>(start, count, pageSize, [](const Entry &entry) { return entry.prices; },
                                       [&repository](QList<ItemPrice> page) { return repository.saveItemPrices(std::move(page)); });
        co_await std::move(prices);
        auto batches = store<POSBatch>(start, count, pageSize, [](const Entry &entry) { return entry.batches; },
                                       [&repository](QList<POSBatch> page) { return repository.saveBatches(std::move(page)); });
        co_await std::move(batches);
        auto serials = store<POSSerial>(start, count, pageSize, [](const Entry &entry) { return entry.serials; },
                                        [&repository](QList<POSSerial> page) { return repository.saveSerials(std::move(page)); });
        co_await std::move(serials);
    }

private:
    // Decides whether an item gets drug info and how long its ingredient list may be: up to 5
    // names for Few, up to 12 for Many.
    enum class Ingredients { None, Few, Many };

    struct Family
    {
        // How its codes look: a printf pattern over the family's running number.
        const char *codePattern;
        // The family's share of the items: the first one has 14 out of a sum of 97, about 14%.
        int weight;
        // Fewest digits of the number in a code, filled up with zeros: 7 at width 5 is 00007.
        // Larger numbers take more digits, and 0 means no filling.
        int width;
        std::array<const char *, 8> names;
        std::array<const char *, 6> forms;
        // At least one name, with null in the unused places at the end: next() counts the names
        // and draws an index below that count.
        std::array<const char *, 5> groups;
        Ingredients ingredients;
        // Which sets of ingredient names and of description sentences the family draws from.
        unsigned rootSets;
        int batchPercent;
        int serialPercent;
        unsigned sentenceSets;
    };

    // Each name is one bit, so sets combine with |: Pain | Chronic is 2 | 4 = 6. The two enums
    // reuse the same numbers, so a RootSet belongs in rootSets and a SentenceSet in sentenceSets;
    // as both fields are plain unsigned, the compiler accepts a mix-up.
    enum RootSet : unsigned { AntiInfective = 1, Pain = 2, Chronic = 4, Vitamin = 8, Cosmetic = 16, ArabicName = 32 };
    enum SentenceSet : unsigned { Medicine = 1, Skin = 2, French = 4, Supplement = 8, Arabic = 16, Greek = 32, Device = 64 };

    // A family's place in this table is its identity: the per-family arrays and the lists of
    // chosen() use the same index. A new row means raising the 12 here, in chosen() and in
    // m_numbers, m_lastCodes and m_variants. Moving a row or changing a weight changes the items a
    // seed gives.
    static const std::array<Family, 12> &families()
    {
        static const std::array<Family, 12> all{{
            {"PH-ANT-%1", 14, 5,
             {"Amoxicillin", "Augmentin", "Azithromycin", "Cefuroxime", "Ciprofloxacin", "Clarithromycin", "Doxycycline", "AMOXIL"},
             {"capsules", "film-coated tablets", "oral suspension", "powder for injection", "tablets", "sachets"},
             {"Antibiotics", "Rx: Anti-infectives (Oral)", "Rx: Anti-infectives (Inj.)", nullptr, nullptr},
             Ingredients::Few, AntiInfective, 90, 0, Medicine},
            {"PH-ANL-%1", 10, 5,
             {"Paracetamol", "Panadol Extra", "Ibuprofen", "Brufen", "Diclofenac", "Naproxen", "Ketoprofen", "ASPIRIN"},
             {"tablets", "effervescent tablets", "syrup", "gel", "suppositories", "soft capsules"},
             {"Pain & Fever", "Pain & Fever / Kids", nullptr, nullptr, nullptr},
             Ingredients::Few, Pain, 85, 0, Medicine},
            {"1%1", 18, 6,
             {"Metformin", "Atorvastatin", "Amlodipine", "Omeprazole", "Losartan", "Levothyroxine", "Sertraline", "BISOPROLOL"},
             {"tablets", "prolonged-release tablets", "gastro-resistant capsules", "oral drops", "injection", "inhaler"},
             {"Rx: Chronic #2", "Cardio-Vascular", "Diabetes & Metabolism", "GI/Digestive", "CNS (Rx)"},
             Ingredients::Few, Chronic, 80, 1, Medicine},
            {"COS/%1/B", 10, 4,
             {"Crème hydratante", "Sérum à l'acide hyaluronique", "Extrait d'Échinacée", "Lait démaquillant", "Ærø havtorn",
              "Żel do mycia twarzy", "Hautcreme für trockene Haut", "EAU MICELLAIRE"},
             {"50 ml", "30 ml", "200 ml", "400 ml", "SPF 50+", "tube 75 ml"},
             {"Skin-Care (Face)", "Body & Bath", "Cosmétiques & Beauté", "Sun protection SPF50+", nullptr},
             Ingredients::Few, Cosmetic, 40, 0, Skin | French},
            {"SUP.%1", 10, 5,
             {"Vitamin D3", "Ω-3 Fish oil", "ΒΙΤΑΜΙΝΗ C", "Magnesium + B6", "Multivitamin A-Z", "Þorskalýsi", "Zinc", "Omega-3 Ærø"},
             {"1000 IU drops", "1000 mg capsules", "500 mg effervescent tablets", "chewable tablets", "250 ml", "gummies"},
             {"Vitamins/Minerals", "Ω-3 & Fish oils", "Herbal 100% Natural", nullptr, nullptr},
             Ingredients::Many, Vitamin, 60, 0, Supplement | Medicine},
            {"AR-%1", 8, 4,
             {"باراسيتامول", "أموكسيسيلين", "فيتامين د", "كريم مرطب", "شراب الكحة للأطفال", "غسول الفم بالنعناع", "إيبوبروفين",
              "أوميبرازول"},
             {"أقراص", "كبسولات", "شراب ١٢٠ مل", "كريم ٥٠ جم", "نقط للفم", "أكياس"},
             {"أدوية", "مستحضرات تجميل", "مكملات غذائية", nullptr, nullptr},
             Ingredients::Few, AntiInfective | Pain | Chronic | ArabicName, 70, 0, Arabic},
            {"GR %1", 4, 5,
             {"Φαρμακεία", "Προϊόν", "ΣΙΡΟΠΙ ΓΙΑ ΤΟ ΒΗΧΑ", "Κρέμα χεριών", "Βιταμίνη C", "ΙΧΘΥΈΛΑΙΟ Ω-3", "Παυσίπονο",
              "Ιβουπροφαίνη"},
             {"δισκία", "καψάκια", "σιρόπι 200 ml", "ΚΡΈΜΑ 75 ml", "αναβράζοντα δισκία", "σταγόνες"},
             {"Φαρμακευτικά προϊόντα", "ΚΑΛΛΥΝΤΙΚΆ", nullptr, nullptr, nullptr},
             Ingredients::Few, Vitamin | Cosmetic | Pain, 60, 0, Greek},
            {"md_%1_a", 5, 3,
             {"Blood pressure monitor", "Digital thermometer", "Glucose test strips", "Nebulizer kit", "Pulse oximeter",
              "Lancets", "Blood glucose meter", "THERMOMETER"},
             {"(upper arm)", "#2", "x50", "BP-200X", "pcs 100", "model İ-7"},
             {"Devices #1", "Diagnostics_Home", nullptr, nullptr, nullptr},
             Ingredients::None, 0, 20, 70, Device},
            {"BB#%1", 5, 4,
             {"Baby formula stage 1", "Couches taille 3", "Baby wipes", "Biberon anti-colique", "Teether", "Nappy cream",
              "Bébé lait corps", "BABY SHAMPOO"},
             {"400 g", "(4-9 kg) x 52", "72 pcs", "260 ml", "0-6 m", "100 ml"},
             {"Baby & Mom", "Bébé & Maman", nullptr, nullptr, nullptr},
             Ingredients::None, 0, 50, 0, Skin | French | Supplement},
            {"OTC%1", 8, 6,
             {"Throat lozenges honey & lemon", "Nasal spray", "Hand cream", "ORS sachets", "Cough syrup", "Eye drops",
              "Antacid", "CALAMINE LOTION"},
             {"0.05% 15 ml", "24 pcs", "100 ml", "orange flavour", "10 µg/dose", "50 μg"},
             {"OTC", "Cold & Flu", "Oral care+", "Under_18", nullptr},
             Ingredients::Few, Pain | Chronic, 50, 0, Medicine | Skin | Supplement},
            {"ORT-%1X", 2, 3,
             {"Knee brace", "Elastic bandage", "Wrist support", "Ankle support", "Cervical collar", "Arm sling",
              "Compression stockings", "LUMBAR BELT"},
             {"size L", "10 cm x 4.5 m", "(left) M", "XL", "class II", "universal"},
             {"Ortho+", "Supports [M/L/XL]", nullptr, nullptr, nullptr},
             Ingredients::None, 0, 0, 15, Device},
            {"HC %1", 3, 0,
             {"Hand sanitizer 70%", "Disinfectant wipes", "Face masks 3-ply", "Nitrile gloves", "Surface spray", "Liquid soap",
              "Alcohol 96%", "COTTON WOOL"},
             {"500 ml", "x 100", "x 50", "size M", "1 l", "250 g"},
             {"Home care / Hygiene", "PPE (masks, gloves)", nullptr, nullptr, nullptr},
             Ingredients::None, 0, 30, 0, Device | Skin},
        }};
        return all;
    }

    // Draws by weight: a number from 0 to 96 is lowered by each weight in turn, and the row that
    // takes it below 0 wins. A draw of 30 becomes 16, then 6, then -12 at the third row, so the
    // index is 2.
    int familyOf(Random &random) const
    {
        int total = 0;
        for (const Family &family : families())
            total += family.weight;
        int draw = random.below(total);
        for (int index = 0; index < int(families().size()); ++index) {
            draw -= families()[std::size_t(index)].weight;
            if (draw < 0)
                return index;
        }
        return 0;
    }

    // The family's next code: its running number moves on by one to three; now and then a variant
    // of the last code (a letter after it) comes instead.
    QString nextCode(const Family &family, Random &random)
    {
        const auto index = std::size_t(&family - families().data());
        // A variant needs an earlier code and a free letter. Since m_lastCodes keeps the code
        // without its letter, PH-ANT-00007 is followed by PH-ANT-00007-A and PH-ANT-00007-B, not
        // by PH-ANT-00007-A-B.
        if (!m_lastCodes[index].isEmpty() && m_variants[index] < 26 && random.chance(4))
            return m_lastCodes[index] + QLatin1Char('-') + QLatin1Char(char('A' + m_variants[index]++));
        // Steps of 1 to 3 leave gaps in the codes, and as the number only grows, none of them
        // comes twice in a family.
        m_numbers[index] += 1 + random.below(3);
        m_variants[index] = 0;
        // The zeros keep text order equal to number order until the number outgrows the width. The
        // last family has width 0, so there HC 10 sorts before HC 9.
        const QString number = QStringLiteral("%1").arg(m_numbers[index], family.width, 10, QLatin1Char('0'));
        // QString::arg puts the number in place of %1, which each pattern holds once: 7 gives
        // PH-ANT-00007, or 1000007 for the all-digit family.
        m_lastCodes[index] = QString::fromUtf8(family.codePattern).arg(number);
        return m_lastCodes[index];
    }

    // Joins a name, a strength for 70% of items with ingredients, a form and, for 30%, a pack
    // size, as in Brufen 20 mg gel x 14. 8% of titles come in capitals.
    static QString title(const Family &family, Random &random)
    {
        static const char *const strengths[] = {"500 mg", "1 g", "250 mg/5 ml", "5%", "0,1 %", "10 µg", "50 μg", "1000 IU",
                                                "2.5mg", "٥٠٠ مجم", "20 mg", "40MG", "100 mg", "75 mg", "1.000 I.E."};
        QString title = QString::fromUtf8(random.pick(family.names));
        if (family.ingredients != Ingredients::None && random.chance(70))
            title += QLatin1Char(' ') + QString::fromUtf8(random.pick(strengths));
        title += QLatin1Char(' ') + QString::fromUtf8(random.pick(family.forms));
        if (random.chance(30))
            title += QStringLiteral(" x %1").arg(random.pick(std::array{10, 14, 20, 28, 30, 56, 100}));
        return random.chance(8) ? title.toUpper() : title;
    }

    static QString description(const Family &family, Random &random, int number)
    {
        static const std::vector<std::pair<unsigned, const char *>> sentences{
            {Medicine, "Store below 25 °C in a dry place, protected from light and moisture."},
            {Medicine, "Keep out of the reach and sight of children."},
            {Medicine, "Read the package leaflet carefully before use and keep it for later."},
            {Medicine, "Do not exceed the recommended daily dose unless advised by your doctor."},
            {Medicine, "Consult your pharmacist if symptoms persist for more than three days."},
            {Medicine, "Suitable for adults and children over 12 years of age."},
            {Medicine, "Contains lactose; patients with rare hereditary problems of galactose intolerance should not take it."},
            {Medicine, "Prescription only medicine: dispense against a valid prescription."},
            {Medicine, "Do not use after the expiry date printed on the pack."},
            {Medicine, "Shake well before use and measure each dose with the enclosed syringe."},
            {Medicine, "Swallow whole with a glass of water, with or without food."},
            {Medicine, "Take at the same time every day."},
            {Skin, "For external use only; avoid contact with the eyes and mucous membranes."},
            {Skin, "Dermatologically tested, fragrance-free and suitable for sensitive skin."},
            {French, "Conserver à une température ne dépassant pas 25 °C."},
            {French, "Tenir hors de la vue et de la portée des enfants."},
            {French, "Appliquer matin et soir sur une peau propre et sèche."},
            {Supplement, "Food supplements should not be used as a substitute for a varied and balanced diet."},
            {Supplement, "Do not exceed the recommended daily intake."},
            {Supplement, "Rich in vitamins and minerals for the whole family."},
            {Arabic, "يحفظ في درجة حرارة لا تزيد عن ٢٥ درجة مئوية."},
            {Arabic, "يحفظ بعيداً عن متناول الأطفال."},
            {Arabic, "يستخدم حسب إرشادات الطبيب أو الصيدلي."},
            {Arabic, "للاستعمال الخارجي فقط."},
            {Arabic, "تحفظ العبوة مغلقة بإحكام بعد الاستعمال."},
            {Arabic, "لا تستخدم بعد تاريخ انتهاء الصلاحية."},
            {Greek, "Φυλάσσεται σε θερμοκρασία κάτω των 25 °C."},
            {Greek, "Να φυλάσσεται μακριά από τα παιδιά."},
            {Greek, "ΔΙΑΒΆΣΤΕ ΠΡΟΣΕΚΤΙΚΆ ΤΙΣ ΟΔΗΓΊΕΣ ΧΡΉΣΗΣ."},
            {Greek, "Φαρμακεία: Προϊόν μόνο για εξωτερική χρήση."},
            {Device, "Single use only; discard after opening."},
            {Device, "Clean the device after each use with a dry cloth."},
            {Device, "Batteries included; replace them when the display fades."},
        };
        // Worked out on the first call and shared by later ones. A family without a sentence set
        // would get an empty list, which pick() can't handle.
        static const auto ofFamily = chosen(sentences, [](const Family &f) { return f.sentenceSets; });
        if (random.chance(10))
            return QString();
        const std::vector<const char *> &own = ofFamily[std::size_t(&family - families().data())];
        QStringList parts;
        // 1 to 4 sentences; the same one can come twice, as a pick doesn't remove it.
        for (int count = 1 + random.below(4); count > 0; --count)
            parts << QString::fromUtf8(random.pick(own));
        if (random.chance(30))
            parts << QStringLiteral("Pack of %1 (ref. %2).").arg(1 + random.below(60)).arg(number % 9973);
        return parts.join(QLatin1Char(' '));
    }

    QString ingredient(const Family &family, Random &random) const
    {
        static const std::vector<std::pair<unsigned, const char *>> roots = [] {
            std::vector<std::pair<unsigned, const char *>> all;
            const auto add = [&all](unsigned set, std::initializer_list<const char *> names) {
                for (const char *name : names)
                    all.emplace_back(set, name);
            };
            add(AntiInfective,
                {"amoxicillin", "ampicillin", "azithromycin", "cefuroxime", "ceftriaxone", "cefalexin", "cefixime", "ciprofloxacin",
                 "levofloxacin", "moxifloxacin", "clarithromycin", "erythromycin", "doxycycline", "minocycline", "clindamycin",
                 "metronidazole", "nitrofurantoin", "sulfamethoxazole", "trimethoprim", "gentamicin", "vancomycin", "linezolid",
                 "fusidic acid", "mupirocin", "fosfomycin", "cefaclor", "cefadroxil", "flucloxacillin", "phenoxymethylpenicillin",
                 "piperacillin", "tazobactam", "clavulanic acid", "rifampicin", "isoniazid", "ofloxacin", "norfloxacin",
                 "tetracycline", "neomycin", "bacitracin", "polymyxin B"});
            add(Pain, {"paracetamol", "ibuprofen", "diclofenac", "naproxen", "ketoprofen", "acetylsalicylic acid", "metamizole",
                       "tramadol", "codeine", "celecoxib", "etoricoxib", "mefenamic acid", "indometacin", "piroxicam", "meloxicam",
                       "nimesulide", "orphenadrine", "caffeine", "chlorzoxazone", "dexketoprofen"});
            add(Chronic,
                {"metformin", "gliclazide", "glimepiride", "sitagliptin", "empagliflozin", "insulin glargine", "atorvastatin",
                 "rosuvastatin", "simvastatin", "amlodipine", "losartan", "valsartan", "bisoprolol", "carvedilol", "lisinopril",
                 "ramipril", "enalapril", "hydrochlorothiazide", "furosemide", "spironolactone", "omeprazole", "esomeprazole",
                 "pantoprazole", "lansoprazole", "famotidine", "domperidone", "metoclopramide", "loperamide", "mebeverine",
                 "levothyroxine", "prednisolone", "dexamethasone", "hydrocortisone", "betamethasone", "salbutamol", "montelukast",
                 "budesonide", "fluticasone", "cetirizine", "loratadine", "desloratadine", "fexofenadine", "chlorphenamine",
                 "sertraline", "escitalopram", "fluoxetine", "paroxetine", "amitriptyline", "alprazolam", "clonazepam", "diazepam",
                 "pregabalin", "gabapentin", "carbamazepine", "valproic acid", "levetiracetam", "lamotrigine", "warfarin",
                 "clopidogrel", "rivaroxaban", "apixaban", "allopurinol", "colchicine", "tamsulosin", "finasteride", "sildenafil",
                 "tadalafil", "fluconazole", "itraconazole", "terbinafine", "clotrimazole", "miconazole", "aciclovir",
                 "valaciclovir", "oseltamivir", "ivermectin", "albendazole", "mebendazole", "methotrexate", "hydroxychloroquine",
                 "ondansetron", "tranexamic acid", "xylometazoline", "oxymetazoline", "ambroxol", "bromhexine", "guaifenesin",
                 "dextromethorphan", "pseudoephedrine", "phenylephrine", "benzydamine", "chlorhexidine", "lidocaine",
                 "sodium bicarbonate", "simeticone", "lactulose", "bisacodyl"});
            add(Vitamin, {"vitamin A", "thiamine", "riboflavin", "nicotinamide", "pantothenic acid", "pyridoxine", "cyanocobalamin",
                          "biotin", "ascorbic acid", "cholecalciferol", "tocopherol", "menaquinone", "zinc", "magnesium", "calcium",
                          "iron", "selenium", "iodine", "copper", "manganese", "chromium", "omega-3 fatty acids", "fish oil",
                          "ubidecarenone", "lutein", "lycopene", "glucosamine", "chondroitin", "collagen", "folic acid",
                          "echinacea", "ginseng", "ginkgo biloba", "melatonin", "lactobacillus", "Ω-3 εστέρες", "Βιταμίνη D3",
                          "Ιχθυέλαιο", "Παρακεταμόλη", "Ιβουπροφαίνη"});
            add(Cosmetic, {"aqua", "glycerin", "niacinamide", "sodium hyaluronate", "retinol", "panthenol", "allantoin",
                           "tocopheryl acetate", "butyrospermum parkii butter", "dimethicone", "zinc oxide", "titanium dioxide",
                           "salicylic acid", "lactic acid", "urea", "ceramide NP", "squalane", "aloe barbadensis leaf juice",
                           "parfum", "caprylic/capric triglyceride", "cetearyl alcohol", "phenoxyethanol", "Extrait d'Échinacée",
                           "Beurre de karité", "Acide hyaluronique"});
            add(ArabicName, {"باراسيتامول", "أموكسيسيلين", "إيبوبروفين", "فيتامين د٣", "حمض الأسكوربيك", "زنك", "أوميبرازول",
                             "كلورهيكسيدين"});
            return all;
        }();
        // The first entry is empty and stands for a plain name; the next five are the ones the
        // middle chance below draws from. Their order therefore matters.
        static const char *const salts[] = {"", " hydrochloride", " sodium", " potassium", " trihydrate", " monohydrate",
                                            " calcium", " magnesium", " sulfate", " maleate", " acetate", " citrate",
                                            " phosphate", " besilate", " fumarate", " tartrate", " succinate", " mesilate",
                                            " dihydrate", " hyclate", " propionate", " dipropionate", " valerate", " bromide",
                                            " gluconate", " lactate", " oxide", " carbonate", " chloride", " nitrate"};
        static const auto ofFamily = chosen(roots, [](const Family &f) { return f.rootSets; });
        const QString root = QString::fromUtf8(random.pick(ofFamily[std::size_t(&family - families().data())]));
        // Most names come plain or with one of the first few salts; every pairing occurs somewhere.
        const int salt = random.chance(50) ? 0 : random.chance(60) ? 1 + random.below(5) : random.below(int(std::size(salts)));
        const QString name = root + QString::fromUtf8(salts[salt]);
        // 10% in capitals, 18% with a capital first letter and the rest as listed, so one
        // ingredient occurs in several spellings.
        return random.chance(10) ? name.toUpper() : random.chance(20) ? name.left(1).toUpper() + name.mid(1) : name;
    }

    // Per family, the texts of the sets it draws from.
    template<typename SetsOf>
    static std::array<std::vector<const char *>, 12> chosen(const std::vector<std::pair<unsigned, const char *>> &texts, SetsOf setsOf)
    {
        std::array<std::vector<const char *>, 12> byFamily;
        for (std::size_t index = 0; index < families().size(); ++index) {
            for (const auto &[set, text] : texts) {
                // True when the two share a bit: a family with sets 2 | 4 takes a text from set 4
                // (6 & 4 = 4) but not one from set 1 (6 & 1 = 0).
                if (setsOf(families()[index]) & set)
                    byFamily[index].push_back(text);
            }
        }
        return byFamily;
    }

    // EAN-13 of several countries, EAN-8, UPC-A, shop codes and Code 128 labels, each issued once.
    QString barcode(Random &random)
    {
        const qint64 serial = ++m_barcodes;
        // Appends the check digit: from the right, digits count 3 times and once in turn, and the
        // new digit lifts the sum to a multiple of 10. For 200000000001 the sum is 1 * 3 + 2 * 1 =
        // 5, so the code ends in 5. The outer % 10 turns a 10 into 0.
        const auto checked = [](const QString &digits) {
            int sum = 0;
            for (qsizetype i = 0; i < digits.size(); ++i)
                sum += (digits.at(digits.size() - 1 - i).digitValue()) * (i % 2 == 0 ? 3 : 1);
            return digits + QString::number((10 - sum % 10) % 10);
        };
        switch (random.below(6)) {
        case 0:
        case 1:
            // Three digits of prefix, nine of the number and the check digit make 13. 7919 shares
            // no factor with 1000000000, so the products spread out and don't repeat before a
            // thousand million serials.
            return checked(QString::fromLatin1(random.pick(std::array{"622", "520", "300", "569", "628", "400"}))
                           + QStringLiteral("%1").arg(serial * 7919 % 1000000000, 9, 10, QLatin1Char('0')));
        case 2:
            return checked(QStringLiteral("2%1").arg(serial, 11, 10, QLatin1Char('0')));
        case 3:
            // Seven digits and the check digit make 8. The remainder holds the number to seven
            // digits, so it starts again after ten million serials.
            return checked(QStringLiteral("%1").arg(serial % 10000000, 7, 10, QLatin1Char('0')));
        case 4:
            return checked(QStringLiteral("0%1").arg(serial * 104729 % 10000000000LL, 10, 10, QLatin1Char('0')));
        default:
            // Base 36 writes its letters in lower case, so toUpper() comes last: serial 10 gives
            // PH0000000A, then a hyphen and a drawn letter.
            return QStringLiteral("PH%1-%2").arg(serial, 8, 36, QLatin1Char('0')).arg(QChar(u'A' + random.below(26))).toUpper();
        }
    }

    static POSBatch batch(const QString &itemCode, int number, int which, Random &random)
    {
        // Dates count from the current UTC day, so on another day a seed repeats the distances in
        // days but not the dates themselves.
        const QDate today = QDateTime::currentDateTimeUtc().date();
        QString id;
        // Five shapes, and both number and which stand in each, so the batches of an item get
        // different ids. For number 255 and which 2 the first shape gives B00002552 and the last,
        // in hexadecimal, lotffx2.
        switch (random.below(5)) {
        case 0:
            id = QStringLiteral("B%1%2").arg(number, 7, 10, QLatin1Char('0')).arg(which);
            break;
        case 1:
            id = QStringLiteral("LOT-%1-%2.%3").arg(2020 + random.below(7)).arg(number).arg(which);
            break;
        case 2:
            id = QStringLiteral("%1%2%3-%4").arg(20 + random.below(7)).arg(QChar(u'A' + random.below(12))).arg(number).arg(which);
            break;
        case 3:
            id = QStringLiteral("L%1/%2").arg(number).arg(which);
            break;
        default:
            id = QStringLiteral("lot%1x%2").arg(number, 0, 16).arg(which);
        }
        // 15% expired 1 to 400 days ago, 75% run out in 0 to 1199 days and 10% have no date. The
        // oldest possible expiry falls on the batch's other date, 400 days back, and not before
        // it.
        const int expiry = random.below(100);
        std::optional<QString> expiryDate;
        if (expiry < 15)
            expiryDate = today.addDays(-1 - random.below(400)).toString(Qt::ISODate);
        else if (expiry < 90)
            expiryDate = today.addDays(random.below(1200)).toString(Qt::ISODate);
        return POSBatch{id, today.addDays(-400).toString(Qt::ISODate), expiryDate, itemCode, double(random.below(200))};
    }

    static QString serial(int number, int which, Random &random)
    {
        switch (random.below(4)) {
        case 0:
            return QStringLiteral("SN-%1-%2").arg(number, 7, 10, QLatin1Char('0')).arg(which);
        case 1:
            // Fixed widths keep the parts apart without a separator: number 12 and which 3 give
            // 350000000120003.
            return QStringLiteral("35%1%2").arg(number, 9, 10, QLatin1Char('0')).arg(which, 4, 10, QLatin1Char('0'));
        case 2:
            return QStringLiteral("SER/%1/%2-%3").arg(2021 + random.below(5)).arg(number).arg(which);
        default:
            // The multiplication scatters neighbouring items: number 1 with which 3 gives
            // 9E3779B13. The hexadecimal part is padded to 8 places, so item 0 starts with eight
            // zeros.
            return QStringLiteral("%1%2").arg(quint64(number) * 2654435761ULL % 0xFFFFFFFF, 8, 16, QLatin1Char('0')).toUpper()
                   + QString::number(which);
        }
    }

    // Writes the records of the `count` entries from `start`, `pageSize` of them at a time.
    template<typename Record, typename RecordsOf, typename Write>
    static QCoro::Task<> store(PharmacyCatalogue start, int count, int pageSize, RecordsOf recordsOf, Write write)
    {
        // pageSize must be at least 1: with 0 the inner loop would never end. start is a copy, so
        // the caller's stays where it is for the next pass. recordsOf and write are taken by value
        // too, so they live in the coroutine across its waits.
        QList<Record> page;
        for (int entry = 0; entry < count; ++entry) {
            page += recordsOf(start.next());
            // Writes full pages and, at the last entry, what is left. With 998 records waiting and
            // 5 more from the last entry it writes 1000, then 3. An entry's records can thus end
            // up in two pages, and a count of 0 writes nothing.
            while (page.size() >= pageSize || (entry + 1 == count && !page.isEmpty())) {
                QList<Record> full = page.first(std::min<qsizetype>(pageSize, page.size()));
                page.remove(0, full.size());
                auto writing = write(std::move(full));
                co_await std::move(writing);
            }
        }
    }

    // The members from here on are the state next() changes, and they are held by value. New state
    // must be too, or the copies download() replays would differ from the object.
    Random m_random;
    int m_count = 0;
    qint64 m_barcodes = 0;
    // The last running number of each family; it starts at 0, so the first code has 1, 2 or 3.
    std::array<int, 12> m_numbers{};
    std::array<QString, 12> m_lastCodes;
    // Variant letters used since the family's last new number, up to 26 for A to Z.
    std::array<int, 12> m_variants{};
};
