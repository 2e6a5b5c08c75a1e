import { getCountries, getCountryCallingCode, type Country } from "react-phone-number-input";
import labelsPt from "react-phone-number-input/locale/pt-BR.json";

export interface CountryEntry {
  code: Country;
  name: string;
  /** The dialling code without its "+". */
  dialling: string;
}

const labels = labelsPt as Record<string, string>;

/** Every country with its name and dialling code, by name. */
export const COUNTRIES: CountryEntry[] = getCountries()
  .map((code) => ({ code, name: labels[code] ?? code, dialling: getCountryCallingCode(code) }))
  .sort((a, b) => a.name.localeCompare(b.name, "pt-BR"));

/** The `ddi` stored for a country: "+" and its code. */
export const ddiOf = (country: CountryEntry) => `+${country.dialling}`;

/** The country whose code equals the stored `ddi` without its "+" (the first such one). */
export function countryOfDdi(ddi: string | null | undefined): CountryEntry | undefined {
  const digits = (ddi ?? "").replace(/^\+/, "");
  if (!digits) return undefined;
  // Several countries share a code (+1, +7): the one the code "belongs" to comes first.
  const main = COUNTRIES.find((country) => country.dialling === digits && ["BR", "US", "RU", "GB"].includes(country.code));
  return main ?? COUNTRIES.find((country) => country.dialling === digits);
}

export function matchesCountry(country: CountryEntry, search: string): boolean {
  const needle = search.trim().toLowerCase().replace(/^\+/, "");
  if (!needle) return true;
  return country.name.toLowerCase().includes(needle) || country.code.toLowerCase() === needle || country.dialling.startsWith(needle);
}
