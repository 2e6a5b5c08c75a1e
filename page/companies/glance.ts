import { getLetterColor } from "../core/components";
import type { Enterprise } from "./types";

/** What the switch splash and the switcher show of a company. */
export interface CompanyGlance {
  name: string;
  photo: string | null;
  letter: string;
  color: string;
}

function text(value: unknown): string | null {
  return typeof value === "string" && value !== "" ? value : null;
}

export function companyGlance(company: Enterprise | null): CompanyGlance {
  const icon = company?.color_icon_enterprise as { letter?: unknown; color?: unknown } | null | undefined;
  const name = company?.name ?? "";
  const letter = text(icon?.letter) ?? (name.charAt(0).toUpperCase() || "");
  return {
    name,
    photo: text(company?.profile_photo_path) ?? text(company?.photo),
    letter,
    color: text(company?.color) ?? text(icon?.color) ?? getLetterColor(letter),
  };
}
