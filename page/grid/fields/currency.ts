// Money amounts kept as integer minor units in text, the currency of each
// country, and their formatting through the platform's number formatter.
import countryToCurrency from "country-to-currency";
import currencyCodes from "currency-codes";

const COUNTRY_CURRENCY = countryToCurrency as Record<string, string>;

/** The currency in use in a country (ISO 3166-1 alpha-2, any case); "USD" for a country not in the table. */
export function currencyForCountry(country: string | null | undefined): string {
  return COUNTRY_CURRENCY[(country ?? "").toUpperCase()] ?? "USD";
}

/** The flag shown for a currency shared by many countries. */
const FLAG_COUNTRY: Record<string, string> = {
  EUR: "de", USD: "us", GBP: "gb", CHF: "ch", AUD: "au", CAD: "ca", XAF: "cm", XOF: "sn", XCD: "ag", ZAR: "za", DKK: "dk", NOK: "no",
};

/** The country whose flag a currency shows: the fixed choice, else the first country using it; none when no country does. */
export function flagCountryOf(currency: string): string | undefined {
  const code = currency.toUpperCase();
  if (FLAG_COUNTRY[code]) return FLAG_COUNTRY[code];
  const first = Object.keys(COUNTRY_CURRENCY).find((country) => COUNTRY_CURRENCY[country] === code);
  return first?.toLowerCase();
}

/** The ISO name of a currency code, else the code. */
export const currencyName = (code: string): string => currencyCodes.code(code.toUpperCase())?.currency ?? code;

/** An integer in minor units as text: an optional "-" and digits, leading zeros dropped; null for anything else. */
export function parseMinorUnits(value: unknown): string | null {
  if (value === null || value === undefined) return null;
  const match = /^(-?)(\d+)$/.exec(String(value).trim());
  if (!match) return null;
  const digits = match[2]!.replace(/^0+/, "") || "0";
  return digits === "0" ? "0" : `${match[1]}${digits}`;
}

/** The digits of a typed text as minor units; null when it has none. */
export function digitsToMinorUnits(text: string): string | null {
  const digits = text.replace(/\D/g, "");
  return digits === "" ? null : parseMinorUnits(digits);
}

const isCode = (code: unknown): code is string => typeof code === "string" && /^[A-Za-z]{3}$/.test(code);

/** The minor-unit digits the platform's formatter reports for a code; 2 for an invalid code or a refusal. */
export function currencyFractionDigits(code: string): number {
  if (!isCode(code)) return 2;
  try {
    return new Intl.NumberFormat("en", { style: "currency", currency: code.toUpperCase() }).resolvedOptions().maximumFractionDigits ?? 2;
  } catch {
    return 2;
  }
}

/** Divides a minor-unit text by 10^digits exactly, as a decimal text. */
function toDecimalText(minor: string, digits: number): string {
  const negative = minor.startsWith("-");
  const plain = negative ? minor.slice(1) : minor;
  if (digits === 0) return minor;
  const padded = plain.padStart(digits + 1, "0");
  return `${negative ? "-" : ""}${padded.slice(0, -digits)}.${padded.slice(-digits)}`;
}

/** A minor-unit amount formatted as currency; the empty text for no amount. */
export function formatCurrency(minor: unknown, code: string | null | undefined, locale = "pt-BR"): string {
  const amount = parseMinorUnits(minor);
  if (amount === null) return "";
  const currency = isCode(code) ? code.toUpperCase() : "USD";
  const digits = currencyFractionDigits(currency);
  const decimal = toDecimalText(amount, digits);
  try {
    const format = new Intl.NumberFormat(locale, { style: "currency", currency, minimumFractionDigits: digits, maximumFractionDigits: digits });
    // the decimal text keeps every digit of amounts beyond a double's precision
    return format.format(decimal as unknown as number);
  } catch {
    return `${currency} ${Number(decimal).toFixed(digits)}`.trim();
  }
}

const LOCALE_COUNTRY: Record<string, string> = { pt: "br", "pt-br": "br", en: "us", "en-us": "us" };

/** The country of a language tag: the fixed choices, then the part before "-", else "br". */
export function countryForLocale(tag: string | null | undefined): string {
  const lower = (tag ?? "").toLowerCase();
  return LOCALE_COUNTRY[lower] ?? LOCALE_COUNTRY[lower.split("-")[0] ?? ""] ?? "br";
}

/** The country and currency of a stored value: what it names, filled from each other, then from the language. */
export function resolveCountryCurrency(
  country: string | null | undefined,
  currency: string | null | undefined,
  language: string | null | undefined,
): { country: string; currency: string } {
  const code = isCode(currency) ? currency.toUpperCase() : undefined;
  const place =
    typeof country === "string" && /^[A-Za-z]{2}$/.test(country) ? country.toLowerCase() : ((code && flagCountryOf(code)) ?? countryForLocale(language));
  return { country: place, currency: code ?? currencyForCountry(place) };
}

/** Symbols that name a currency in sample texts, with their currency. */
export const CURRENCY_SYMBOLS: ReadonlyArray<[string, string]> = [
  ["R$", "BRL"], ["US$", "USD"], ["A$", "AUD"], ["C$", "CAD"], ["S/", "PEN"], ["$U", "UYU"], ["CN¥", "CNY"], ["JP¥", "JPY"],
  ["RMB", "CNY"], ["€", "EUR"], ["£", "GBP"], ["₹", "INR"], ["₩", "KRW"], ["₽", "RUB"], ["₲", "PYG"], ["₫", "VND"], ["CHF", "CHF"],
];
const DETECTABLE = new Set(CURRENCY_SYMBOLS.map(([, code]) => code));

/** The one currency that sample texts name, by code or symbol; none when they name none or several. */
export function detectCurrency(texts: readonly unknown[]): string | undefined {
  const found = new Set<string>();
  for (const raw of texts) {
    const sample = typeof raw === "string" ? raw.trim() : "";
    if (!sample) continue;
    const word = /\b[A-Z]{3}\b/g;
    const codes = (sample.match(word) ?? []).filter((w) => DETECTABLE.has(w));
    if (codes.length > 0) {
      for (const code of codes) found.add(code);
      continue;
    }
    let best: [string, string] | undefined;
    for (const entry of CURRENCY_SYMBOLS) if (sample.includes(entry[0]) && (!best || entry[0].length > best[0].length)) best = entry;
    if (best) found.add(best[1]);
  }
  return found.size === 1 ? [...found][0] : undefined;
}
