#pragma once
// The words of the design checks, of the classical relations beside a run,
// of the basin alternatives and of the variants of an input (Czech), each
// written once and named by what it says. A text takes its values as %1, %2
// … (a value may stand twice); the comment of a key names them in order when
// the text alone does not. The code of the checks says which text with which
// values; the words are here.

#include "pages/text_fill.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace brolk::pages {

enum class CheckText {
    // The severity of a finding.
    SeverityError,
    SeverityWarning,
    SeverityNote,

    // The titles of the manual's sections on the checks.
    TitleInputs,
    TitleSigma,
    TitleResults,
    TitleLimits,
    TitleJump,
    TitleLip,
    TitleVelocity,
    TitleFlare,

    // How a finding names its rows and a range of values.
    RowOne,       // {row, discharge}
    RowsFew,      // {the rows with their discharges}
    RowWithQ,     // {row, discharge}: one of RowsFew
    RowsSpan,     // {the rows and ranges of rows, the range of discharges}
    RowsMore,     // {the ranges named}: more ranges follow
    Range,        // {least, greatest}
    Discharge,    // {discharge}
    ManyPowersOf, // a step count beyond the numbers

    // Inputs.
    ActFixInputs,
    ActSwapSeries,
    QminAboveQmax, // {Qmin, Qmax}
    SigmaBelowLeast,
    ActSigmaRaise, // {the usual margin's least, the margin}
    SigmaBelowMargin,
    ActSigmaMargin,
    SigmaHigh,
    ActSigmaHigh,
    PhiOutside,
    ActPhi,
    CoriolisNumber,
    BoussinesqNumber,
    CoefficientBelow, // {symbol, value, least, the number's name}
    ActCoefficientBelow,
    CoefficientAbove, // {symbol, value, most, the number's name}
    ActCoefficientAbove,
    WordWidth,
    WordHeight,
    Negative, // {symbol, value, WordWidth or WordHeight}
    ZeroWidth,
    NoChannelSection, // {width's symbol, slope's symbol}
    NegativeSlope,
    NegativeContraction,
    AngleRangeQuarter, // {π/4 in radians}
    AngleRangeHalf,    // {π/2 in radians}
    AngleOutside,      // {symbol, value, range}
    AngleInDegrees,    // {symbol, value, range, the value's degrees in radians}
    ActAngleRange,     // {range}
    ActAngleUnits,
    ActFixTableRow,
    CellQ,
    CellHd,
    CellH,
    CellVp,
    RowNotComputable, // {the cell that is not}

    // The run.
    ActRunMessage,
    RunRefused,     // {the page's message}
    SeriesSteps,    // {steps, the least Qp}
    NoRowsCount,    // {row count}
    NoRowsComplete, // {row count}

    // Results.
    ActResults,
    DepthHd,
    DepthH0,
    DepthH1,
    DepthH2,
    DepthD,
    DepthH1InBasin,
    DepthH2InBasin,
    NegativeDepth,  // {depth, least}
    BeyondSensible, // {depth, greatest, the sensible most}
    WeirDrowned,
    WeirDrownedNoJump,
    ActWeirDrowned,
    RowFailed,
    ActRowFailed,
    RowNoJump,
    ActRowNoJump,
    RowSearchAbandoned,
    ActRowSearchAbandoned,
    NoDesignValues,
    ActRunAgain,

    // Method limits of the divergent basin.
    Fr1Over, // {Fr₁ or their range, the limit}
    ActFr1,
    InflowNotNarrow, // {b₁/h₁ or their range, the limit}
    ActNarrow,       // {the limit}

    // The jump.
    JumpClass,   // {Fr or their range, the class}
    JumpUndular, // {the limit}
    ActUndular,
    JumpOscillating,          // {from, to}
    JumpOscillatingDivergent, // {from, to}
    ActOscillating,           // {from, to}
    JumpStrong,               // {the limit}
    ActStrong,                // {the velocity limit}
    ActBasinJump,
    JumpDriftedDesign, // {the field's symbol}
    JumpDrifted,       // {the basin depths}

    // Hazards the method does not see.
    ActLip,
    LipSubmerged, // {tailwater depths, p}
    ActVelocity,
    VelocityOver, // {velocities, limit in m/s, in ft/s}
    ActFlare,
    WallFlare, // {tan ε, 1/(3·Fr) or their range}

    // Classical relations beside the page's values.
    QtyBelanger,
    RelBelanger,
    QtyJumpLengthDivergentChute,
    QtyBasinLengthDivergent,
    QtyJumpLengthChute,
    QtyBasinLength,
    QtyOfLastDischarge,  // {quantity, discharge, h₁, h₂}
    JumpInBasinAtDesign, // {discharge, h₁, h₂}
    JumpInBasin,         // {h₁, h₂}
    RelSmetana,          // {the jump}
    RelUsbrLength,       // {coefficient, Fr from, Fr to, Fr, the jump}
    QtyJetLength,
    RelJet, // {drop Z, Δ}
    QtyVelocity,
    RelVelocity,

    // Basin alternatives.
    AltPage,
    AltSill,
    AltCombined,
    AltAtDischarge,  // {discharge}
    AltInflowFailed, // {AltAtDischarge}
    AltDepthNotFound,
    AltSearchAbandoned,
    AltNoDepth,
    AltDepthMissing, // {rows missing, rows, AltAtDischarge}
    AltNoLength,
    AltFroudeLow,          // {Fr₁, least}
    AltFroudeHigh,         // {Fr₁, most}
    AltFroudeHighIncluded, // {Fr₁, most}
    AltVelocityHigh,       // {v₁, most}
    AltUnitDischargeHigh,  // {q₁, most}
    AltOutsideRows,        // {the first reason, rows outside, rows}
    AltSillNotAboveBed,
    AltSillNotPositive,
    AltNoJumpBelowSill,  // {AltAtDischarge}
    AltSecondJumpDrifts, // {h₂′, hd, AltAtDischarge}
    AltSillHeight,
    AltSillAboveBed,
    AltSillHead,
    AltSillPosition,
    AltElement, // {label, value}
    AltBeyondNumbers,
    AltNoInflow,
    AltRecommended, // {name, excavation, length, d}
    AltNoneApplies,
    AltRowsSkipped, // {the recommendation, rows skipped}

    // Variants of an input.
    VarRangeForm,
    VarRangeFault, // {the fault, VarRangeForm}
    VarNoPercent,
    VarNoPercentSign,
    VarSlashCount,
    VarVCount,
    VarStepsWord,
    VarPercentSteps,
    VarPercentRange,
    VarCountRange,     // {most values}
    VarFieldNotNumber, // {the field's text}
    VarFromZero,
    VarEmpty,
    VarNotNumber,      // {number of the value, its text}
    VarNotNumberComma, // {number of the value, its text}
    VarTooMany,        // {most values}
    VarNone,
    VarColQ,
    VarColHd,
    VarColH1,
    VarColH2,
    VarColD,
    VarColLv,
    VarColLp,
    VarColErrors,
    VarColWarnings,

    Count
};

struct CheckTextEntry {
    CheckText key;
    std::string_view text;
};

// clang-format off
inline constexpr CheckTextEntry kCheckTexts[] = {
    {CheckText::SeverityError, "chyba"},
    {CheckText::SeverityWarning, "varování"},
    {CheckText::SeverityNote, "poznámka"},

    {CheckText::TitleInputs, "Vstupy"},
    {CheckText::TitleSigma, "Součinitel zatopení σ"},
    {CheckText::TitleResults, "Výsledky a hlášení výpočtu"},
    {CheckText::TitleLimits, "Meze divergentního vývaru"},
    {CheckText::TitleJump, "Druh skoku"},
    {CheckText::TitleLip, "Můstek pod hladinou dolní vody"},
    {CheckText::TitleVelocity, "Rychlost na vtoku do vývaru"},
    {CheckText::TitleFlare, "Rozevření stěn divergentního vývaru"},

    {CheckText::RowOne, "Řádek %1 (Q = %2)"},
    {CheckText::RowsFew, "Řádky %1"},
    {CheckText::RowWithQ, "%1 (Q = %2)"},
    {CheckText::RowsSpan, "Řádky %1 (Q = %2)"},
    {CheckText::RowsMore, "%1 a další"},
    {CheckText::Range, "%1 až %2"},
    {CheckText::Discharge, "%1 m³/s"},
    {CheckText::ManyPowersOf, "více než 10³⁰⁸"},

    {CheckText::ActFixInputs, "opravte zadání."},
    {CheckText::ActSwapSeries, "zaměňte Qmin a Qmax."},
    {CheckText::QminAboveQmax, "Qmin = %1 je větší než Qmax = %2: řada průtoků má jediný průtok Qmax."},
    {CheckText::SigmaBelowLeast, "σ = %1 je menší než %2: skok při návrhové hloubce vývaru nemusí být vzdutý."},
    {CheckText::ActSigmaRaise, "zvětšete σ alespoň na %1 (obvyklá rezerva %2)."},
    {CheckText::SigmaBelowMargin, "σ = %1 leží pod obvyklou rezervou %2."},
    {CheckText::ActSigmaMargin, "zvětšete σ na %1, nebo menší rezervu zdůvodněte."},
    {CheckText::SigmaHigh, "σ = %1 je neobvykle vysoké (větší než %2)."},
    {CheckText::ActSigmaHigh, "ověřte, že tak hluboký vývar je záměr."},
    {CheckText::PhiOutside, "φ = %1 leží mimo rozsah 0 < φ ≤ 1: rychlostní součinitel je kladný a nejvýš 1."},
    {CheckText::ActPhi, "zadejte φ z rozsahu 0 < φ ≤ 1."},
    {CheckText::CoriolisNumber, "Coriolisovo"},
    {CheckText::BoussinesqNumber, "Boussinesqovo"},
    {CheckText::CoefficientBelow, "%1 = %2 je menší než %3: %4 číslo nemůže být menší než 1."},
    {CheckText::ActCoefficientBelow, "zadejte %1 alespoň %2."},
    {CheckText::CoefficientAbove, "%1 = %2 je větší než %3: neobvykle vysoké %4 číslo."},
    {CheckText::ActCoefficientAbove, "ověřte %1 pro rozdělení rychlostí v průřezu."},
    {CheckText::WordWidth, "šířka"},
    {CheckText::WordHeight, "výška"},
    {CheckText::Negative, "%1 = %2 je záporné: %3 nemůže být záporná."},
    {CheckText::ZeroWidth, "%1 = 0: šířka musí být kladná."},
    {CheckText::NoChannelSection, "%1 = 0 a %2 = 0: koryto nemá průtočný průřez."},
    {CheckText::NegativeSlope, "%1 = %2 je záporné: sklon svahu nemůže být záporný."},
    {CheckText::NegativeContraction, "%1 = %2 je záporné: kontrakce nemůže být záporná."},
    {CheckText::AngleRangeQuarter, "0 až π/4 = %1 rad"},
    {CheckText::AngleRangeHalf, "−π/2 až π/2 = ±%1 rad"},
    {CheckText::AngleOutside, "%1 = %2 rad leží mimo rozsah %3."},
    {CheckText::AngleInDegrees, "%1 = %2 rad leží mimo rozsah %3. Pole je v radiánech: %2 je nejspíš míněno ve stupních (%2° = %4 rad)."},
    {CheckText::ActAngleRange, "zadejte úhel v radiánech v rozsahu %1."},
    {CheckText::ActAngleUnits, "zkontrolujte jednotky: pole je v radiánech."},
    {CheckText::ActFixTableRow, "opravte řádek tabulky."},
    {CheckText::CellQ, "Q ≤ 0"},
    {CheckText::CellHd, "hd ≤ 0"},
    {CheckText::CellH, "h ≤ 0"},
    {CheckText::CellVp, "vp < 0"},
    {CheckText::RowNotComputable, "%1: řádek nelze spočítat tak, jak je zadán; jeho výsledky nemají smysl."},

    {CheckText::ActRunMessage, "opravte zadání, na které hlášení ukazuje."},
    {CheckText::RunRefused, "Výpočet zadání odmítl: %1"},
    {CheckText::SeriesSteps, "(Qmax − Qmin)/Qp = %1 kroků, nejvýš 29 (řada má nejvýš 31 průtoků): zvětšete Qp nad %2 m³/s nebo zmenšete rozpětí Qmax − Qmin."},
    {CheckText::NoRowsCount, "Tabulka nemá žádný řádek s průtokem: počet řádků je %1, nic se nespočítalo."},
    {CheckText::NoRowsComplete, "Tabulka nemá žádný řádek s průtokem: žádný z %1 řádků nemá vyplněny všechny čtyři hodnoty (Q, hd, h, vp), nic se nespočítalo."},

    {CheckText::ActResults, "zkontrolujte zadání; výsledky těchto řádků nepoužívejte."},
    {CheckText::DepthHd, "hd"},
    {CheckText::DepthH0, "h₀"},
    {CheckText::DepthH1, "h₁"},
    {CheckText::DepthH2, "h₂"},
    {CheckText::DepthD, "d"},
    {CheckText::DepthH1InBasin, "h₁ ve vývaru"},
    {CheckText::DepthH2InBasin, "h₂ ve vývaru"},
    {CheckText::NegativeDepth, "záporná hloubka %1 (nejmenší %2 m) nemá fyzikální smysl, výsledek nelze použít."},
    {CheckText::BeyondSensible, "%1 až %2 m je víc než %3 m, výsledek nemá fyzikální smysl."},
    {CheckText::WeirDrowned, "dolní voda je nad korunou přelivu (hd > s = %1 m): přeliv je zatopen, vztahy pro skok pod přelivem neplatí."},
    {CheckText::WeirDrownedNoJump, "dolní voda je nad korunou přelivu (hd > s = %1 m): přeliv je zatopen, vztahy pro skok pod přelivem neplatí a skok se nepočítá."},
    {CheckText::ActWeirDrowned, "zvyšte korunu přelivu nad dolní vodu, nebo posuďte zatopený přeliv jinou metodou."},
    {CheckText::RowFailed, "výpočet řádku skončil slovem „chyba“."},
    {CheckText::ActRowFailed, "zkontrolujte zadání těchto průtoků."},
    {CheckText::RowNoJump, "druhá hloubka skoku není nad kritickou hloubkou („h2<hk“), skok se netvoří."},
    {CheckText::ActRowNoJump, "zkontrolujte zadání; kde se skok netvoří, vývar pro tento průtok nerozhoduje."},
    {CheckText::RowSearchAbandoned, "hledání hloubky vývaru nedošlo k výsledku."},
    {CheckText::ActRowSearchAbandoned, "zkontrolujte σ a zadání těchto průtoků."},
    {CheckText::NoDesignValues, "Výpočet nezapsal návrhové hodnoty (poslední průtok řady nemá skok nebo žádný průtok nemá h₁ a h₂): pole návrhových hodnot zůstala prázdná."},
    {CheckText::ActRunAgain, "opravte zadání a spusťte výpočet znovu."},

    {CheckText::Fr1Over, "Fr₁ (α·q₁²/(g·h₁³)) = %1 překračuje %2, do kterého platí vztahy divergentního vývaru."},
    {CheckText::ActFr1, "zmenšete rychlost na vtoku do vývaru (menší spád, širší vtok), nebo navrhněte obyčejný vývar."},
    {CheckText::InflowNotNarrow, "b₁/h₁ = %1 není menší než %2: vztahy divergentního vývaru byly odvozeny pro úzký vtok (b₁/h₁ < %2)."},
    {CheckText::ActNarrow, "zužte vtok do vývaru (b₁ pod %1·h₁), nebo navrhněte obyčejný vývar."},

    {CheckText::JumpClass, "Froudovo číslo na vtoku do vývaru Fr (q₁/√(g·h₁³), při d = 0) = %1: %2."},
    {CheckText::JumpUndular, "vlnovitý skok (Fr < %1), vývar nemusí být potřeba"},
    {CheckText::ActUndular, "posuďte, zda místo vývaru nestačí opevnění koryta."},
    {CheckText::JumpOscillating, "kmitavý skok (%1 ≤ Fr < %2), vlny odcházejí z vývaru do koryta; obyčejný vývar je pro něj špatná volba"},
    {CheckText::JumpOscillatingDivergent, "kmitavý skok (%1 ≤ Fr < %2), vlny odcházejí z vývaru do koryta"},
    {CheckText::ActOscillating, "posuňte Fr mimo %1 až %2 (jiná šířka vývaru nebo výška objektu), nebo navrhněte vývar pro kmitavý skok (USBR typ IV) s opevněním koryta za ním; vývary pro tento skok navrhují Varianty vývaru."},
    {CheckText::JumpStrong, "silný skok (Fr > %1), rozbouřená hladina a velké namáhání dna"},
    {CheckText::ActStrong, "obyčejný vývar vyhoví (USBR typ I, II); vývar s tlumicími zuby (typ III) jen kde v₁ je pod %1 m/s; vývary pro tento skok navrhují Varianty vývaru."},
    {CheckText::ActBasinJump, "prohlubte vývar nebo zvětšete σ."},
    {CheckText::JumpDriftedDesign, "%1 = oddaleny: ve vývaru navržené hloubky je skok oddálený, vývar ho neudrží."},
    {CheckText::JumpDrifted, "ve vývaru hloubky d = %1 je skok oddálený (hd + d < h₂), vývar ho neudrží."},

    {CheckText::ActLip, "zvyšte můstek nad hladinu dolní vody, nebo posuďte vzdutý výtok ze skluzu jinou metodou."},
    {CheckText::LipSubmerged, "hd = %1 ≥ p = %2 m: můstek je pod hladinou dolní vody: paprsek nevytéká volně a vztahy pro paprsek neplatí."},
    {CheckText::ActVelocity, "navrhněte obyčejný vývar nebo vývar bez tlumicích zubů (USBR typ II); zuby ani práh do proudu této rychlosti nevkládejte."},
    {CheckText::VelocityOver, "rychlost na vtoku do vývaru v₁ = q₁/h₁ (při d = 0) = %1 překračuje %2 m/s (%3 ft/s, mez vývaru s tlumicími zuby podle USBR EM 25): na zubech a prazích hrozí kavitace."},
    {CheckText::ActFlare, "zmenšete úhel rozšíření ε (tan ε nejvýš 1/(3·Fr)), nebo navrhněte obyčejný vývar."},
    {CheckText::WallFlare, "tan ε = %1 je větší než 1/(3·Fr) = %2 (Fr = q₁/√(g·h₁³) na vtoku): stěny se rozevírají rychleji, než se proud rozšiřuje, a proud se od stěny odtrhne."},

    {CheckText::QtyBelanger, "h₂ divergentního vývaru (při d = 0)"},
    {CheckText::RelBelanger, "vzájemná hloubka volného skoku v obdélníkovém korytě stálé šířky (Bélanger): h₂ = h₁/2·(√(1 + 8·Fr²) − 1), Fr = q₁/√(g·h₁³)"},
    {CheckText::QtyJumpLengthDivergentChute, "délka skoku ve vývaru Lv − Lp (divergentní vývar)"},
    {CheckText::QtyBasinLengthDivergent, "délka vývaru Lv (divergentní vývar)"},
    {CheckText::QtyJumpLengthChute, "délka skoku ve vývaru Lv − Lp = K·(h₂ − h₁)"},
    {CheckText::QtyBasinLength, "délka vývaru Lv = K·(h₂ − h₁)"},
    {CheckText::QtyOfLastDischarge, "%1 skoku posledního průtoku řady (Q = %2, h₁ = %3 m, h₂ = %4 m)"},
    {CheckText::JumpInBasinAtDesign, "ve vývaru při návrhovém průtoku Q = %1 (h₁ = %2 m, h₂ = %3 m)"},
    {CheckText::JumpInBasin, "ve vývaru (h₁ = %1 m, h₂ = %2 m)"},
    {CheckText::RelSmetana, "délka volného skoku podle Smetany L = 6·(h₂ − h₁) %1"},
    {CheckText::RelUsbrLength, "délka volného skoku L = %1·h₂ (USBR EM 25, délka skoku na vodorovném dně, pro %2 ≤ Fr ≤ %3; Fr = %4) %5"},
    {CheckText::QtyJetLength, "délka paprsku Lp"},
    {CheckText::RelJet, "vodorovný vrh osy paprsku z můstku na dno vývaru, pokles Z = p + h/2 + d = %1 m: L = vp²·cos ν/g·(sin ν + √(sin²ν + 2·g·Z/vp²)); Lp výpočtu dopadá o Δ = g/2·hd² − sin ν·vp·hd + d = %2 m pod můstek"},
    {CheckText::QtyVelocity, "rychlost na vtoku do vývaru v₁ = q₁/h₁ (při d = 0)"},
    {CheckText::RelVelocity, "mez vývaru s tlumicími zuby (USBR EM 25, vývar typu III: 60 ft/s); nad ní jen vývar bez zubů"},

    {CheckText::AltPage, "vypočtený vývar"},
    {CheckText::AltSill, "vývar s prahem"},
    {CheckText::AltCombined, "kombinovaný vývar"},
    {CheckText::AltAtDischarge, "Q = %1 m³/s"},
    {CheckText::AltInflowFailed, "přítok do vývaru nelze spočítat (%1)"},
    {CheckText::AltDepthNotFound, "hloubka dna nenalezena do 100 m"},
    {CheckText::AltSearchAbandoned, "hledání hloubky dna nedošlo k výsledku"},
    {CheckText::AltNoDepth, "výpočet nenavrhl hloubku vývaru"},
    {CheckText::AltDepthMissing, "na %1 z %2 průtoků výpočet hloubku nenavrhl (např. %3)"},
    {CheckText::AltNoLength, "výpočet nespočítal délku vývaru"},
    {CheckText::AltFroudeLow, "Fr₁ = %1 < %2"},
    {CheckText::AltFroudeHigh, "Fr₁ = %1 ≥ %2"},
    {CheckText::AltFroudeHighIncluded, "Fr₁ = %1 > %2"},
    {CheckText::AltVelocityHigh, "v₁ = %1 m/s > %2 m/s"},
    {CheckText::AltUnitDischargeHigh, "q₁ = %1 m²/s > %2 m²/s"},
    {CheckText::AltOutsideRows, "%1; mimo rozsah %2 z %3 průtoků"},
    {CheckText::AltSillNotAboveBed, "práh by nevystoupil nade dno koryta: stačí prohloubený vývar"},
    {CheckText::AltSillNotPositive, "práh nevychází kladný: hladina σ·h₂ se udrží bez prahu"},
    {CheckText::AltNoJumpBelowSill, "za prahem nelze spočítat skok (%1)"},
    {CheckText::AltSecondJumpDrifts, "za prahem se odsouvá druhý skok: h₂′ = %1 m > hd = %2 m (%3); je potřeba kombinovaný vývar"},
    {CheckText::AltSillHeight, "výška prahu nad dnem vývaru"},
    {CheckText::AltSillAboveBed, "výška prahu nad dnem koryta"},
    {CheckText::AltSillHead, "přepadová výška na prahu hp"},
    {CheckText::AltSillPosition, "poloha prahu od začátku skoku"},
    {CheckText::AltElement, "%1 %2 m"},
    {CheckText::AltBeyondNumbers, "výpočet překročil rozsah čísel"},
    {CheckText::AltNoInflow, "Varianty nelze navrhnout: výpočet nedal přítok do vývaru."},
    {CheckText::AltRecommended, "Doporučen: %1 (výkop %2 m³, délka %3 m, d = %4 m)."},
    {CheckText::AltNoneApplies, "Žádný typ nevyhovuje na všech průtocích; důvody uvádí tabulka."},
    {CheckText::AltRowsSkipped, "%1 Řádků bez přítoku do vývaru (vynechány): %2."},

    {CheckText::VarRangeForm, "Rozsah se zadává jako „±20 % v 5 krocích“ (nebo ±20%/5)."},
    {CheckText::VarRangeFault, "%1 %2"},
    {CheckText::VarNoPercent, "Chybí počet procent."},
    {CheckText::VarNoPercentSign, "Za počtem procent chybí „%“."},
    {CheckText::VarSlashCount, "Za „/“ má stát počet hodnot."},
    {CheckText::VarVCount, "Za „v“ má stát počet kroků."},
    {CheckText::VarStepsWord, "Za počtem kroků smí stát jen „krocích“."},
    {CheckText::VarPercentSteps, "Za „%“ má stát počet kroků."},
    {CheckText::VarPercentRange, "Rozsah musí být větší než 0 % a nejvýš 100 %."},
    {CheckText::VarCountRange, "Počet hodnot rozsahu musí být 2 až %1."},
    {CheckText::VarFieldNotNumber, "Rozsah se počítá od hodnoty pole, a pole nemá platné číslo ('%1')."},
    {CheckText::VarFromZero, "Rozsah v procentech nelze počítat od hodnoty 0; zadejte hodnoty výčtem."},
    {CheckText::VarEmpty, "Zadejte hodnoty, např. „0,025; 0,03; 0,035“, nebo rozsah „±20 % v 5 krocích“."},
    {CheckText::VarNotNumber, "%1. hodnota '%2' není platné číslo."},
    {CheckText::VarNotNumberComma, "%1. hodnota '%2' není platné číslo (bez „;“ se hodnoty oddělují čárkou a desetinnou značkou je tečka)."},
    {CheckText::VarTooMany, "Nejvýš %1 hodnot."},
    {CheckText::VarNone, "Nezadána žádná hodnota."},
    {CheckText::VarColQ, "Q/ [m3/s]"},
    {CheckText::VarColHd, "hd/ [m]"},
    {CheckText::VarColH1, "h1/ [m]"},
    {CheckText::VarColH2, "h2/ [m]"},
    {CheckText::VarColD, "d/ [m]"},
    {CheckText::VarColLv, "Lv/ [m]"},
    {CheckText::VarColLp, "Lp/ [m]"},
    {CheckText::VarColErrors, "chyby"},
    {CheckText::VarColWarnings, "varování"},
};
// clang-format on

static_assert(texts::wellFormed(kCheckTexts, static_cast<std::size_t>(CheckText::Count)),
              "one text for every key, in the order of the keys, no value missing");

// The words of `key`, a text that takes no value. The text ends in a zero
// byte.
constexpr std::string_view checkWords(CheckText key) {
    return kCheckTexts[static_cast<std::size_t>(key)].text;
}

// The text of `Key` with its values, as many as it takes (checked when it
// is compiled).
template <CheckText Key, class... Values> std::string checkText(const Values&... values) {
    static_assert(sizeof...(Values) == texts::placeholders(checkWords(Key)),
                  "a text takes as many values as it names");
    return texts::fill(checkWords(Key), {std::string_view(values)...});
}

} // namespace brolk::pages
