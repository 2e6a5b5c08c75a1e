/** Whether a WhatsApp number is tied to the environment; the WhatsApp feature lends the answer at start (the board does not import it). */
export type WhatsAppTie = (environmentId: number | string | undefined) => boolean;

let tie: WhatsAppTie = () => false;

/** Called once, when the WhatsApp feature loads and before anything is drawn: the hook is called on every draw of the tabs. */
export function registerWhatsAppTie(hook: WhatsAppTie): void {
  tie = hook;
}

export const useWhatsAppTie: WhatsAppTie = (environmentId) => tie(environmentId);
