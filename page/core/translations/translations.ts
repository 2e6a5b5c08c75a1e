import { createTranslations } from "./i18n";

/** The page's single translation instance, configured before the first render. */
const started = createTranslations();
export const i18n = started.instance;
/** Settles once the start language's file (and the fallback's) has loaded or failed. */
export const translationsReady = started.ready;
