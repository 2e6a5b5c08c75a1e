// The hint on an empty paragraph follows the interface language the page
// started with: later language switches do not re-render open editors.
const startLanguage = (): string => {
  if (typeof document === "undefined") return "pt-BR";
  return document.documentElement.lang || "pt-BR";
};

const LANGUAGE_AT_LOAD = startLanguage();

/** The empty-paragraph hint for a language ("pt-BR" when unknown). */
export function blockPlaceholderText(language: string = LANGUAGE_AT_LOAD): string {
  return language.toLowerCase().startsWith("pt") ? "Digite algo..." : "Type something...";
}
