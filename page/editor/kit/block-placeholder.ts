import { startLanguage } from "../../core/translations";

// The hint on an empty paragraph follows the interface language the page
// started with: later language switches do not re-render open editors. The
// editor loads with the first screen that shows one, after the service's
// language may have been applied, so the start language is the one read at start.
export function blockPlaceholderText(language: string = startLanguage): string {
  return language.toLowerCase().startsWith("pt") ? "Digite algo..." : "Type something...";
}
