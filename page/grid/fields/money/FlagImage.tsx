import flags from "react-phone-number-input/flags";
import type { Country } from "react-phone-number-input";

/** A country's flag, by its two-letter code in any case; an empty box for a code without one. */
export function FlagImage({ iso2 }: { iso2: string }) {
  const Picture = flags[iso2.toUpperCase() as Country];
  return <span className="inline-flex h-3.5 w-5 shrink-0 overflow-hidden rounded-[2px]">{Picture ? <Picture title={iso2} /> : null}</span>;
}
