// The size under an attachment: steps of 1024, whole numbers from 10 on.
const UNITS = ["B", "KB", "MB", "GB"];

export function attachmentSizeText(bytes: number | null | undefined): string {
  if (typeof bytes !== "number" || !Number.isFinite(bytes) || bytes <= 0) return "";
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < UNITS.length - 1) {
    value /= 1024;
    unit++;
  }
  return `${unit === 0 || value >= 10 ? Math.round(value) : value.toFixed(1)} ${UNITS[unit]}`;
}

/** A file picked in the tab goes to the background queue from this size on. */
export const BACKGROUND_UPLOAD_BYTES = 20 * 1024 * 1024;

export type GridSize = "P" | "M" | "G";

/** The tab's grid by the environment's choice: the picture variant and the narrowest column. */
export function gridOf(size: unknown): { variant: "250" | "750" | "1500"; minWidth: number } {
  if (size === "P") return { variant: "250", minWidth: 120 };
  if (size === "G") return { variant: "1500", minWidth: 320 };
  return { variant: "750", minWidth: 200 };
}

/** The name of a pasted file: a screenshot's generic or missing name becomes one of its own moment. */
export function pastedFileName(file: Pick<File, "name" | "type">, now: number = Date.now()): string {
  if (file.name && file.name !== "image.png") return file.name;
  const subtype = file.type.split("/")[1]?.split(";")[0]?.trim();
  return `pasted-${now}.${subtype || "png"}`;
}

/** The card's service id from the text task details hand over; null for one not on the service. */
export const numericCardId = (id: string | number | null | undefined): number | null => {
  const n = Number(id);
  return Number.isFinite(n) && n > 0 ? n : null;
};
