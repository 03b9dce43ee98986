#include "report/reportmethod.h"

#include "pages/limits.h"
#include "pages/registry.h"

namespace brolk::ui {

namespace {

using pages::Basin;
using pages::Inflow;
using pages::Rating;

// Rich text of the symbols: a letter in italics, an index below it.
QString v(const char* symbol, const char* index = nullptr) {
    QString s = QStringLiteral("<i>%1</i>").arg(QString::fromUtf8(symbol));
    if (index)
        s += QStringLiteral("<sub>%1</sub>").arg(QString::fromUtf8(index));
    return s;
}

// The literature the relations of the page come from, as the manual names
// it (the sections "Metoda výpočtu" and "Kontrola návrhu").
QString literature(pages::PageId page) {
    const pages::PageEntry& e = pages::pageEntry(page);
    QStringList items;
    if (e.inflow == Inflow::Weir && e.rating == Rating::Computed)
        items << QStringLiteral("Součinitel přepadu podle Smetany a podle Scimemiho (příručka, "
                                "oddíl „Přepad přes přeliv“)");
    items << QString::fromUtf8(items.isEmpty() ? "Druhá" : "druhá") +
                 QStringLiteral(" vzájemná hloubka obdélníkového skoku z věty o hybnosti podle "
                                "Bélangera (příručka, oddíl „Vodní skok na vtoku do vývaru“)");
    if (e.basin == Basin::Plain)
        items << QStringLiteral("součinitel K délky vývaru podle poměru h₂/h₁: tabulka příručky, "
                                "oddíl „Délka obyčejného vývaru“ (jiný pramen příručka neuvádí)");
    else
        items << QStringLiteral(
            "empirické vztahy divergentního vývaru: příručka, oddíl „Divergentní vývar“");
    items << QStringLiteral("druhy skoku podle Froudova čísla v kontrole návrhu: U.S. Bureau of "
                            "Reclamation, Engineering Monograph No. 25 (A. J. Peterka, Hydraulic "
                            "Design of Stilling Basins and Energy Dissipators); délka skoku "
                            "6·(h₂ − h₁) podle Smetany ke srovnání");
    return QStringLiteral("<b>Literatura.</b> ") + items.join(QStringLiteral("; ")) +
           QStringLiteral(".");
}

} // namespace

QStringList methodParagraphs(pages::PageId page, char separator) {
    const pages::PageEntry& e = pages::pageEntry(page);
    const bool computed = e.rating == Rating::Computed;
    const bool chute = e.inflow == Inflow::Chute;
    const bool divergent = e.basin == Basin::Divergent;
    // A number with the report's decimal separator.
    auto n = [separator](const char* text) {
        QString s = QString::fromUtf8(text);
        if (separator != '.')
            s.replace('.', QChar(separator));
        return s;
    };
    const QString Q = v("Q"), hd = v("h", "d"), h1 = v("h", "1"), h2 = v("h", "2"), d = v("d"),
                  g = v("g"), sigma = v("σ"), alpha = v("α"), vp = v("v", "p"), E0 = v("E", "0"),
                  Lp = v("L", "p"), Lv = v("L", "v"), Ls = v("L", "s"), b1 = v("b", "1"),
                  q1 = v("q", "1"), Fr1 = v("Fr", "1"), eps = v("ε"), delta = v("δ");
    QStringList out;

    if (computed)
        out << QStringLiteral(
                   "<b>Průtoky a dolní voda.</b> Průtoky řady %1, %1 + %2, … až %3 (nejvýše 31 "
                   "průtoků). Hloubka dolní vody %4 je normální hloubka rovnoměrného proudění v "
                   "lichoběžníkovém korytě podle Manninga, %5 = %6·%7·√(%8·%9), %7 = "
                   "%8<sup>1/6</sup>"
                   "/%10, se složenou drsností %10 = (%11·%12 + %13·%14)/(%11 + %13) váženou "
                   "omočenou délkou dna %11 a svahů %13; hledá se po krocích %15 m a leží nejvýše "
                   "%16 m pod přesnou hodnotou.")
                   .arg(v("Q", "min"), v("Q", "p"), v("Q", "max"), hd, Q, v("A"), v("C"), v("R"),
                        v("J", "d"), v("n"), v("b", "d"), v("n", "d"), v("P", "s"), v("n", "s"),
                        n("0.0001"), n("0.0002"));
    else
        out << QStringLiteral("<b>Měrné křivky.</b> Průtok %1, hloubka dolní vody %2, hloubka %3 "
                              "a rychlost %4 %5 jsou zadány v tabulce; každý řádek se počítá "
                              "samostatně.")
                   .arg(Q, hd, v("h"), vp,
                        chute ? QStringLiteral("na konci skluzu")
                              : QStringLiteral("(přepadová výška a přítoková rychlost)"));

    if (!chute && computed)
        out << QStringLiteral(
                   "<b>Přepad.</b> Přepadová výška %1 z rovnice přepadu %2 = %3·%4·√(2%5)·%6"
                   "<sup>3/2</sup> se součinitelem přepadu %3 zvolené metody (podle Smetany, podle "
                   "Scimemiho, zadaný, nebo podle přepadové výšky a tloušťky koruny %7), "
                   "vztaženým k návrhové přepadové výšce %8 při %9; účinná šířka %4 = %10 − "
                   "%11·%6·Σ%12·%13 (boční kontrakce); přítoková rychlost %14 v korytě nad "
                   "přelivem. Energetická výška nad dnem vývaru %15 = %16 + %1 + %17·%14²/(2%5).")
                   .arg(v("h"), Q, v("m"), v("b", "0"), g, v("H"), v("t"), v("h", "n"),
                        v("Q", "max"), v("b", "p"), n("0.1"), v("n", "k"), v("ζ", "k"), v("v", "0"),
                        E0, v("s"), alpha);
    else if (!chute)
        out << QStringLiteral("<b>Přepad.</b> Energetická výška nad dnem vývaru %1 = %2 + %3 + "
                              "%4·%5²/(2%6) z hodnot řádku.")
                   .arg(E0, v("s"), v("h"), alpha, vp, g);
    else {
        QString text;
        if (computed)
            text = QStringLiteral("<b>Skluz.</b> Hloubka %1 a rychlost %2 na konci skluzu jsou "
                                  "normální hloubka a rychlost ve skluzu (týž vztah jako u dolního "
                                  "koryta, s parametry skluzu). ")
                       .arg(v("h"), vp);
        text += QStringLiteral(
                    "<b>Můstek.</b> Energie na konci skluzu %1 = %2 + %3·%4²/(2%5), součinitel "
                    "rychlosti %6 = %4/√(2%5·(%1 − %2/2)) místo zadaného %7, energetická výška nad "
                    "dnem vývaru %8 = %9 + %1. Paprsek opouští můstek výšky %9 rychlostí %4 pod "
                    "úhlem %10; délka dopadu %11 je dálka jeho dráhy ke hladině dolní vody a ke "
                    "dnu vývaru, pro %12 = %4²/(%5·%2) ≥ 35 násobená součinitelem %13.")
                    .arg(v("E"), v("h"), alpha, vp, g, v("φ", "m"), v("φ"), E0, v("p"), v("ν"), Lp,
                         v("Fr"), v("κ"));
        out << text;
    }

    const QString contracted =
        QStringLiteral("Kontrahovaná hloubka %1 z rovnice %2 = %1 + %3²/(2%4·%5²·%1²), %3 = %6/%7 "
                       "(%7 šířka vývaru), iteračně s přesností %8 m")
            .arg(h1, v("E"), v("q"), g, chute ? v("φ", "m") : v("φ"), Q, v("b"), n("0.001"));
    if (!divergent)
        out << QStringLiteral("<b>Vodní skok.</b> %1; druhá vzájemná hloubka %2 = %3/2·(√(1 + "
                              "8%4·%5²/(%6·%3³)) − 1). Skok je vzdutý, je-li %7 + %8 ≥ %2, jinak "
                              "oddálený.")
                   .arg(contracted, h2, h1, v("β"), v("q"), g, hd, d);
    else
        out << QStringLiteral(
                   "<b>Divergentní vývar.</b> Stěny se rozšiřují pod úhlem %1, %2 je druhý úhel "
                   "rozšíření. %3 na začátku skoku o šířce %4%5. Z ní %6 = %7·%8²/(%9·%10³), "
                   "délka skoku %11 = %12·%10·√(%6 − 1)/(1 + √(%6 − 1)·(tg %1 + %13)·%14·%10/%4) "
                   "s %13 = tg %1 + (tg %2 + tg %1)·%8/(%10·(%15 + %16)), druhá hloubka %17 = %10 "
                   "+ %18·%19·%11/(%20 − %21·(%4/%10)<sup>1/3</sup>), %19 = %22 pro tg %1 ≤ %23, "
                   "jinak %24; šířka na konci skoku %25 = %4 + 2·%11·tg %1 a v ní kritická "
                   "hloubka %26. Je-li %17 ≤ %26, tabulka ukazuje „h2&lt;hk“. Skok je vzdutý, "
                   "je-li %15 + %16 ≥ %17, jinak oddálený.")
                   .arg(eps, delta, contracted, b1,
                        chute ? QStringLiteral(" (pod můstkem %1 = %2 + 2·%3·tg %4, šířka vývaru v "
                                               "místě dopadu paprsku)")
                                    .arg(b1, v("b"), Lp, eps)
                              : QString(),
                        Fr1, alpha, q1, g, h1, Ls, n("6.4"), v("M"), n("0.32"), hd, d, h2,
                        n("0.114"), v("k", "ε"), n("1.2"), n("0.2"), n("1.0"), n("0.12"), n("0.9"),
                        v("b", "2"), v("h", "k"));

    QString depth =
        QStringLiteral(
            "<b>Hloubka vývaru.</b> Je-li %1/%2 &lt; %3, dno vývaru se snižuje po "
            "%4 m; pro každou hloubku %5 se %6 a %2 počítají znovu s energetickou výškou "
            "%7 + %5%8, dokud (%1 + %5)/%2 &gt; %3; %5 je první taková hloubka.")
            .arg(hd, h2, sigma, n("0.01"), d, h1, E0,
                 chute ? QStringLiteral(" a s délkou paprsku dopadajícího na nové dno")
                       : QString());
    if (computed && !divergent)
        depth += QStringLiteral(" Prohloubení se hledá jen pro průtoky, u nichž %1 &lt; %2 &lt; %3 "
                                "(%2 kritická hloubka).")
                     .arg(h1, v("h", "k"), h2);
    if (divergent)
        depth += QStringLiteral(" Přestane-li poměr s hloubkou růst, hledání končí bez výsledku.");
    out << depth;

    const QString jet = chute ? Lp + QStringLiteral(" + ") : QString();
    if (!divergent)
        out << QStringLiteral("<b>Délka vývaru</b> %1 = %2%3·(%4 − %5) s %5 a %4 při hloubce "
                              "vývaru %6; %3 = %7 pro %4/%5 &lt; 4; %8 pro 4 až 6; %9 pro 6 až "
                              "20; %10 od 20.")
                   .arg(Lv, jet, v("K"), h2, h1, d, n("5.5"), n("5.0"), n("4.5"), n("4.0"));
    else
        out << QStringLiteral("<b>Délka vývaru</b> %1 = %2%3 při hloubce vývaru %4.")
                   .arg(Lv, jet, Ls, d);

    if (computed) {
        QString design = QStringLiteral("<b>Návrhový průtok</b> je průtok řady s největší hloubkou "
                                        "vývaru (ze stejných hloubek větší průtok); jeho hodnoty "
                                        "jsou v návrhových hodnotách.");
        if (!divergent)
            design += QStringLiteral(" %1 a %2 návrhových hodnot jsou určeny z %3 a %4 posledního "
                                     "průtoku řady (%5) při jeho hloubce vývaru.")
                          .arg(v("K"), Lv, h1, h2, v("Q", "max"));
        out << design;
    }

    out << QStringLiteral("<b>Konstanty:</b> %1 = %2 m/s² (2%1 = %3 m/s²); přesnost iterací "
                          "hloubek %4 m; krok hloubky vývaru %5 m.")
               .arg(g, n("9.80655"), n("19.6131"), n("0.001"), n("0.01"));

    QString limits =
        QStringLiteral("<b>Meze metody.</b> Ustálené proudění, jednorozměrné vztahy, vodorovné "
                       "dno vývaru obdélníkového průřezu. Hloubka vývaru je první vyhovující "
                       "násobek %1 m. Kde iterace %2 nedává výsledek (energie nestačí na "
                       "průtok), ukazuje tabulka „chyba“.")
            .arg(n("0.01"), h1);
    if (computed && !chute)
        limits += QStringLiteral(" Rovnice přepadu platí pro nezatopený přepad: průtok, při němž "
                                 "%1 &gt; %2, se dále nepočítá.")
                      .arg(hd, v("s"));
    if (divergent)
        limits += QStringLiteral(" Vztahy divergentního vývaru mají platit pro %1 ≤ %4 a %2/%3 "
                                 "&lt; %5; %3 musí převyšovat %2/216 a %1 být větší než 1.")
                      .arg(Fr1, b1, h1, QString::number(pages::limits::kDivergentFr1),
                           QString::number(pages::limits::kDivergentB1H1));
    out << limits;
    out << literature(page);
    return out;
}

} // namespace brolk::ui
