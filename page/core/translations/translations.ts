import ptBR from "../../public/locales/pt-BR/translation.json";
import { createTranslations } from "./i18n";

/**
 * The page's single translation instance, configured before the first render.
 * The default language's file is part of the script, so a start in it waits
 * for no request; the file stays on the origin for the worker's precache.
 */
const started = createTranslations({ bundled: { "pt-BR": ptBR } });
export const i18n = started.instance;
/** Settles once the start language's file (and the fallback's) has loaded or failed. */
export const translationsReady = started.ready;
