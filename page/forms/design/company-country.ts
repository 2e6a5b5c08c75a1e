// The company's country, from its dial code: the country the phone field starts on.
import { getCountries, getCountryCallingCode } from "react-phone-number-input";

/** Codes several countries share, and the country each mainly means. */
const MAIN_OF_SHARED: Record<string, string> = { "1": "us", "7": "ru", "44": "gb", "61": "au" };

/** The dial code's two-letter country in lower case; "br" when none is known. */
export function countryOfDialCode(ddi: unknown): string {
  const code = typeof ddi === "string" || typeof ddi === "number" ? String(ddi).replace(/\D/g, "") : "";
  if (code === "") return "br";
  if (MAIN_OF_SHARED[code]) return MAIN_OF_SHARED[code];
  const country = getCountries().find((candidate) => getCountryCallingCode(candidate) === code);
  return country ? country.toLowerCase() : "br";
}

/** The dial code as the phone field's starting text: "+" and its digits. */
export const dialPrefix = (ddi: unknown) => {
  const digits = typeof ddi === "string" || typeof ddi === "number" ? String(ddi).replace(/\D/g, "") : "";
  return digits ? `+${digits}` : "";
};
