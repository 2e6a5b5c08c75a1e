// The countries of the phone kit with the currency each uses, for the money picker.
import { getCountries } from "react-phone-number-input";
import labelsPt from "react-phone-number-input/locale/pt-BR.json";
import { currencyForCountry, currencyName } from "../currency";

export interface CurrencyCountry {
  iso2: string;
  name: string;
  currency: string;
  currencyName: string;
}

let cached: CurrencyCountry[] | null = null;

/** One entry per country of the phone list, sorted by name in the platform's order. */
export function currencyCountries(): CurrencyCountry[] {
  cached ??= getCountries()
    .map((code) => {
      const currency = currencyForCountry(code);
      return { iso2: code.toLowerCase(), name: (labelsPt as Record<string, string>)[code] ?? code, currency, currencyName: currencyName(currency) };
    })
    .sort((a, b) => a.name.localeCompare(b.name));
  return cached;
}

/** The entries whose currency is the given three-letter code. */
export function countriesOfCurrency(code: string): CurrencyCountry[] {
  if (!/^[A-Za-z]{3}$/.test(code)) return [];
  return currencyCountries().filter((c) => c.currency === code.toUpperCase());
}
