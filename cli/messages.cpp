#include "cli/messages.h"

namespace brolk::cli {

std::string usageMessage(Usage fault, std::string_view detail) {
    const std::string d(detail);
    switch (fault) {
    case Usage::NeedsValue:
        return d + " potřebuje hodnotu";
    case Usage::DecimalMark:
        return "--decimal je „,“ nebo „.“: " + d;
    case Usage::VaryTwice:
        return "--vary se zadává nejvýš jednou.";
    case Usage::ReportDirEmpty:
        return "--report-dir potřebuje název složky";
    case Usage::UnknownSwitch:
        return "Neznámý přepínač: " + d;
    case Usage::OnePage:
        return "Zadejte nejvýš jednu stránku.";
    case Usage::NotInBatch:
        return "S --batch nelze použít " + d;
    case Usage::JobsCount:
        return "--jobs potřebuje počet od 1 do 9999: " + d;
    case Usage::BatchNeedsList:
        return "--batch potřebuje seznam nebo složku";
    }
    return d;
}

std::string message(Text key, std::initializer_list<std::string_view> args) {
    std::string a[3];
    std::size_t i = 0;
    for (std::string_view v : args)
        if (i < 3)
            a[i++] = v;
    const std::string& a0 = a[0];
    const std::string& a1 = a[1];
    const std::string& a2 = a[2];
    switch (key) {
    // The help as a block, its lines as the terminal shows them.
    // clang-format off
    case Text::Usage:
        return "Použití: brolk-cli [--project SOUBOR] [--set JMÉNO=TEXT]... [--info KLÍČ=TEXT]...\n"
               "                   [--save SOUBOR] [--json] [--report-dir SLOŽKA] [--csv SOUBOR]\n"
               "                   [--pdf SOUBOR] [--strict] [--vary EditN=HODNOTY]\n"
               "                   [--table SOUBOR [--table-columns Q,hd,h,vp]] [--decimal ,|.]\n"
               "                   [--section SOUBOR.dxf|SOUBOR.svg] [STRÁNKA]\n"
               "         brolk-cli --fields STRÁNKA [--json]\n"
               "         brolk-cli --help | --version\n";
    case Text::BatchUsage:
        return "Použití: brolk-cli --batch SEZNAM|SLOŽKA [--report-dir SLOŽKA] [--jobs N]\n"
               "                   [--set JMÉNO=TEXT]... [--strict] [STRÁNKA]\n";
    case Text::MoreHelp:
        return "Více: brolk-cli --help\n";
    case Text::HelpIntro:
        return "\nSpočítá jednu stránku Brolku bez okna: otevře projekt, nastaví zadané texty,\n"
               "stiskne tlačítko návrhu stránky a vypíše výstupní pole a tabulku výsledků.\n"
               "Stránka VMK zapíše soubor výsledků k_VMK_….txt do aktuální složky, jako v okně\n"
               "(nebo do složky --report-dir).\n\n"
               "STRÁNKA (velikost písmen nerozhoduje; platí i popisek záložky okna, s mezerami\n"
               "i bez nich, např. \"VMK-S+M-OV\"):\n";
    case Text::HelpNotCalculating:
        return "  (zatím nepočítá)";
    case Text::HelpSwitches:
        return "\nPřepínače:\n"
               "  --project SOUBOR  otevře soubor projektu (jako „Otevrit“ v okně)\n"
               "  --set JMÉNO=TEXT  před výpočtem vloží TEXT do prvku okna; lze opakovat,\n"
               "                    uplatní se v zadaném pořadí po otevření projektu. JMÉNO je:\n"
               "                      EditN                    pole (Edit13 je Qmax stránky VMK-OV);\n";
    case Text::HelpRowCounts:
        return a0 + "pole s počtem řádků (" + a1 + ")\n" + a0 + "hned nastaví tabulky\n";
    case Text::HelpSwitchesRest:
        return "                      RadioGroupN              skupina voleb, TEXT je číslo volby od 0\n"
               "                      StringGridN:COL:ROW      buňka tabulky: COL sloupec od 0, ROW\n"
               "                                               řádek (0 je záhlaví, data od 1)\n"
               "  --info KLÍČ=TEXT  údaj záhlaví protokolu (jako „Vlastnosti projektu…“); KLÍČ je\n"
               "                    akce, objekt, stupen (stupeň dokumentace), zpracoval,\n"
               "                    kontroloval, datum, priloha (číslo přílohy), revize\n"
               "                    (označení a datum revize), investor nebo zhotovitel;\n"
               "                    lze opakovat\n"
               "  --save SOUBOR     uloží vstupy do souboru projektu (jako „Uložit“)\n"
               "  --json            vypíše výsledek jako JSON (UTF-8; klíče popisuje README);\n"
               "                    klíč \"checks\" nese nálezy kontroly návrhu:\n"
               "                    {\"severity\", \"field\", \"row\", \"text\"}\n"
               "                    klíč \"fingerprint\" nese otisk zadání (12 číslic SHA-256\n"
               "                    souboru, který by zapsalo „Uložit“)\n"
               "                    klíč \"comparisons\" srovnání s klasickými vztahy:\n"
               "                    {\"quantity\", \"page\", \"classical\", \"relation\",\n"
               "                    \"difference_percent\", \"row\"}\n"
               "                    klíč \"alternatives\" nese varianty vývaru (USBR I–IV, SAF,\n"
               "                    vývar s prahem, kombinovaný vývar) vedle návrhu stránky\n"
               "  --report-dir SLOŽKA\n"
               "                    složka pro soubory výsledků k_VMK_….txt (jinak aktuální)\n"
               "  --csv SOUBOR      po výpočtu uloží tabulku výsledků jako CSV (UTF-8)\n"
               "  --pdf SOUBOR      po výpočtu uloží protokol výpočtu jako PDF\n"
               "  --vary EditN=HODNOTY\n"
               "                    varianty zadání: stránku spočítá i pro každou z hodnot pole\n"
               "                    EditN (na kopii vstupů; výsledek, soubor výsledků a exporty\n"
               "                    patří nezměněnému zadání) a vypíše tabulku Q, hd, h₁, h₂, d,\n"
               "                    Lv (Lp), počty chyb a varování; s --json klíč \"variants\".\n"
               "                    HODNOTY: výčet 0.025,0.03,0.035 (nebo \"0,025; 0,03\") nebo\n"
               "                    rozsah kolem hodnoty pole ±20%/5 (5 hodnot od −20 % do +20 %)\n"
               "  --table SOUBOR    stránky ZMK: vloží tabulku měrných křivek ze souboru CSV\n"
               "                    nebo textového (oddělovač ; , tabulátor či mezery a desetinná\n"
               "                    značka se poznají, záhlaví se přeskočí); uplatní se po\n"
               "                    --project a před --set\n"
               "  --table-columns Q,hd,h,vp\n"
               "                    co je v sloupcích souboru, v jejich pořadí; „-“ sloupec\n"
               "                    nečte (např. -,Q,hd,h,vp). Jinak podle záhlaví, nebo první\n"
               "                    čtyři sloupce v pořadí Q, hd, h, vp\n"
               "  --section SOUBOR.dxf|SOUBOR.svg\n"
               "                    po výpočtu uloží řez vývarem návrhového řádku (na stránce\n"
               "                    ZMK řádku s nejhlubším vývarem) ve skutečném měřítku\n"
               "                    (1 jednotka = 1 m) jako DXF R12 nebo SVG; hladiny KONSTRUKCE,\n"
               "                    VODA, KOTY, TEXTY\n"
               "  --decimal ,|.     desetinná značka čísel v --csv, --pdf a --section (jinak podle\n"
               "                    místního nastavení)\n"
               "  --strict          návratový kód 3, když kontrola návrhu najde chybu nebo\n"
               "                    varování nebo když stránka zadání odmítla svou zprávou;\n"
               "                    varování označené v projektu jako posouzené se nepočítá\n"
               "  --fields STRÁNKA  vypíše prvky stránky: pole (název, symbol, význam, jednotka,\n"
               "                    výchozí text, povinné či ne), skupiny voleb a tabulky;\n"
               "                    s --json jako JSON\n"
               "  --batch SEZNAM|SLOŽKA [--report-dir SLOŽKA] [--jobs N] [STRÁNKA]\n"
               "                    spočítá mnoho návrhů v jednom procesu: v SEZNAMU je na\n"
               "                    řádku soubor projektu, případně stránka a položky\n"
               "                    --set JMÉNO=TEXT (cestu s mezerami v uvozovkách, # začíná\n"
               "                    poznámku), nebo SLOŽKA souborů projektu; vypíše na každý\n"
               "                    návrh jeden řádek JSON (klíče jako --json a \"project\",\n"
               "                    \"design\"), soubory výsledků do složky návrhu pod\n"
               "                    --report-dir; --jobs N návrhů naráz (jinak 4 na jádro)\n"
               "  --help            tato nápověda\n"
               "  --version         verze programu\n"
               "\nPo výpočtu vypíše nálezy kontroly návrhu (chyba, varování, poznámka) na chybový\n"
               "výstup, s --json do klíče \"checks\".\n"
               "\nSoubor se ukládá přes symbolický odkaz (i odkaz na složku po cestě), jen když\n"
               "odkaz patří vám nebo uživateli root, ať složku, v níž leží, vlastní kdokoli;\n"
               "soubor výsledků se přes odkaz neukládá nikdy.\n"
               "\nNávratový kód: 0 výpočet doběhl, 1 skončil chybou, 2 chybné použití,\n"
               "3 (jen s --strict) výpočet doběhl, ale:\n"
               "  - kontrola návrhu našla chybu nebo varování,\n"
               "  - stránka zadání odmítla svou zprávou (Qp <= 0, J <= 0, příliš velký krok…),\n"
               "  - tabulka stránky ZMK nemá žádný řádek s průtokem (nic se nespočítalo),\n"
               "  - --set zadal počet řádků 0 nebo záporný (stránka počítá s 1 řádkem).\n"
               "\nPříklad:\n"
               "  brolk-cli --project hraz.txt --set Edit24=2 --set StringGrid2:0:2=12.5 ZMK-OV\n"
               "Co znamenají pole stránky:\n"
               "  brolk-cli --fields vmk-s+m-ov\n";
    // clang-format on
    case Text::SetNeedsNameText:
        return "--set potřebuje JMÉNO=TEXT: " + a0;
    case Text::SetNeedsNameTextBare:
        return "--set potřebuje JMÉNO=TEXT";
    case Text::CellForm:
        return "Buňka se zadává jako StringGridN:COL:ROW: " + a0;
    case Text::UnknownGrid:
        return "Neznámá tabulka: " + a0;
    case Text::CellOutside:
        return "Buňka mimo tabulku: " + a0;
    case Text::BadRadioItem:
        return "Neplatná položka skupiny " + a0 + ": " + a1;
    case Text::UnknownField:
        return "Neznámé pole: " + a0;
    case Text::RowCountNotPositive:
        return a0 + "počet řádků " + a1 + " = " + a2 +
               " není kladný: stránka počítá s 1 řádkem (s --strict návratový kód 3).";
    case Text::InfoNeedsKey:
        return "--info potřebuje KLÍČ=TEXT s klíčem akce, objekt, stupen, zpracoval, kontroloval, "
               "datum, priloha, revize, investor nebo zhotovitel: " +
               a0;
    case Text::InfoTooLong:
        return "--info " + a0 + ": text je delší než " + a1 + " znaků";
    case Text::UnknownPage:
        return "Neznámá stránka: " + a0;
    case Text::FieldsAlone:
        return "--fields se zadává jen se stránkou a případně s --json.";
    case Text::PageNotCalculating:
        return "Stránka " + a0 + " zatím nepočítá.";
    case Text::TableColumnsWithoutTable:
        return "--table-columns se zadává s --table.";
    case Text::TableNeedsRatingPage:
        return "--table potřebuje stránku ZMK.";
    case Text::FileFault:
        return "Soubor „" + a0 + "“: " + a1;
    case Text::Notice:
        return "Upozornění: " + a0;
    case Text::ControlCharsSaved:
        return "Upozornění: konce řádků a jiné řídicí znaky jsou uloženy jako mezery (" + a0 + ").";
    case Text::NotCp1250:
        return "Varování: " + a0 + ": znaky " + a1 +
               " nejsou v kódování Windows-1250, v souboru jsou uloženy jako \"?\".";
    case Text::ExportsNeedPage:
        return "--csv, --pdf, --section a --vary potřebují stránku.";
    case Text::VaryNeedsField:
        return "--vary potřebuje EditN=HODNOTY: " + a0;
    case Text::VaryFieldRefused:
        return "Pole " + a0 + " nelze měnit ve variantách stránky " + a1 +
               " (jen číselná vstupní pole stránky kromě počtu řádků).";
    case Text::MessageLine:
        return "Zpráva: " + a0;
    case Text::FingerprintLine:
        return "Otisk zadání: " + a0;
    case Text::VariantsHeading:
        return "Varianty zadání (" + a0 + a1 + "):";
    case Text::ChecksHeading:
        return "Kontrola návrhu (" + a0 + "):";
    case Text::RowWord:
        return "řádek " + a0;
    case Text::Action:
        return " Co udělat: " + a0;
    case Text::Reviewed:
        return " [posouzeno" + a0 + "]";
    case Text::StaleReview:
        return "Upozornění: označení „posouzeno“ " + a0 + " " + a1 +
               (a2.empty() ? std::string(" (bez komentáře)") : " („" + a2 + "“)") +
               " už nepatří k žádnému nálezu: nález se změnil (jiná hodnota) nebo zmizel, "
               "označení se nepočítá.";
    case Text::ComparisonsHeading:
        return "Srovnání s klasickými vztahy:";
    case Text::Classically:
        return ", klasicky " + a0;
    case Text::AlternativesHeading:
        return "Varianty vývaru:";
    case Text::Yes:
        return "ano";
    case Text::No:
        return "ne";
    case Text::Elements:
        return "prvky: " + a0;
    case Text::Unsuitable:
        return "nevyhovuje: ";
    case Text::OutOfMemory:
        return "Nedostatek paměti.";
    case Text::Unexpected:
        return "Neočekávaná chyba: " + a0;
    case Text::UnexpectedBare:
        return "Neočekávaná chyba.";
    case Text::FolderUnreadable:
        return "Složku nelze přečíst: " + a0;
    case Text::ListUnopenable:
        return "Seznam nelze otevřít: " + a0;
    case Text::ListUnreadable:
        return "Seznam nelze přečíst: " + a0;
    case Text::BatchNeedsPage:
        return "Zadejte stránku (na řádku seznamu nebo za --batch).";
    case Text::ReportFolderUncreatable:
        return "Složku výsledků nelze vytvořit: " + a0;
    case Text::UnclosedQuotes:
        return "Neuzavřené uvozovky na řádku seznamu.";
    case Text::NotOnListLine:
        return "Na řádku seznamu smí být jen stránka a --set: " + a0;
    case Text::BatchFailed:
        return "Chybou skončilo " + a0 + " z " + a1 + " návrhů.";
    case Text::ReadOutput:
        return "výstup";
    case Text::ReadMessages:
        return "zprávy";
    case Text::ReadFixed:
        return "pevné";
    case Text::ReadOptional:
        return "ne (prázdné = 0)";
    case Text::ReadWhole:
        return "ano, celé číslo";
    case Text::ReadOnlyWhen:
        return ", jen při " + a0;
    case Text::FieldsHeading:
        return a0 + " (záložka „" + a1 + "“)\n\nPole (--set JMÉNO=TEXT):";
    case Text::ColName:
        return "název";
    case Text::ColSymbol:
        return "symbol";
    case Text::ColUnit:
        return "jednotka";
    case Text::ColDefault:
        return "výchozí";
    case Text::ColRequired:
        return "povinné";
    case Text::ColMeaning:
        return "význam";
    case Text::ColColumn:
        return "sloupec";
    case Text::ColHeader:
        return "záhlaví";
    case Text::RadiosHeading:
        return "Skupiny voleb (--set JMÉNO=ČÍSLO VOLBY):";
    case Text::RadioDefault:
        return " (výchozí volba " + a0 + ")";
    case Text::ItemField:
        return "(hodnota v poli " + a0 + ")";
    case Text::GridsHeading:
        return "Tabulky:";
    case Text::InputGrid:
        return "zadání (--set " + a0 + ":SLOUPEC:ŘÁDEK=TEXT), po spuštění " + a1 +
               " řádků; řádek se počítá, jen když má vyplněny všechny buňky";
    case Text::ResultGrid:
        return "výsledky, po spuštění " + a0 + " řádků";
    case Text::AltColType:
        return "typ";
    case Text::AltColApplies:
        return "vyh.";
    case Text::AltColExcavation:
        return "výkop [m³]";
    case Text::PdfModuleRefused:
        return "PDF nelze vytvořit: modul " + a0 + " se nenačte, protože " + a1 + ".";
    case Text::PdfNoFolder:
        return "PDF nelze vytvořit: nelze zjistit, ve které složce leží brolk-cli "
               "(/proc/self/exe), a modul " +
               a0 + " se jinde nehledá.";
    case Text::PdfNotInstalledCopy:
        return "PDF nelze vytvořit: " + a0 + " není nainstalovaný brolk-cli (" + a1 +
               ") ani brolk-cli sestavení, a modul " + a2 +
               " se u kopie programu nehledá (mohl by být podstrčený).";
    case Text::PdfWhyNotAbsolute:
        return "jeho cesta není absolutní";
    case Text::PdfWhyNotRegular:
        return "to není obyčejný soubor";
    case Text::PdfWhatFile:
        return "soubor";
    case Text::PdfWhatFolder:
        return "složka " + a0;
    case Text::PdfWhyDangling:
        return a0 + " je odkaz, který nikam nevede";
    case Text::PdfWhyOwner:
        return a0 + " patří jinému uživateli (" + a1 + ")";
    case Text::PdfWhyWritable:
        return a0 + " je zapisovatelný i pro jiné uživatele";
    case Text::PdfNotInstalled:
        return "PDF nelze vytvořit: modul " + a0 + " není nainstalován (hledán jako " + a1 + ").";
    case Text::PdfNotLoaded:
        return "PDF nelze vytvořit: modul " + a0 + " nelze načíst" + a1 + ".";
    case Text::PdfNoEntry:
        return "PDF nelze vytvořit: modul " + a0 + " nemá vstupní bod.";
    case Text::DesignFolder:
        return "projekt";
    }
    return {};
}

} // namespace brolk::cli
