import { i18n } from "../core/translations/translations";

type Values = Record<string, string | number>;

function interpolate(template: string, values: Values | undefined): string {
  if (!values) return template;
  return template.replace(/\{\{\s*(\w+)\s*\}\}/g, (whole, name: string) =>
    name in values ? String(values[name]) : whole,
  );
}

/** The text of a key in the interface language, else the Portuguese default. */
export function text(key: string, fallback: string, values?: Values): string {
  if (!i18n.isInitialized) return interpolate(fallback, values);
  return i18n.t(key, { defaultValue: fallback, ...values });
}
