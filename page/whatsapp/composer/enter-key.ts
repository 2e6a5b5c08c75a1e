/** What Enter (without Shift) does in the composer, the same as the round button. */
export type EnterAction = "stop-and-send" | "send" | "record" | "nothing";

export function enterAction(state: { recording: boolean; hasContent: boolean; canSend: boolean; canRecord: boolean }): EnterAction {
  if (state.recording) return "stop-and-send";
  if (state.hasContent) return state.canSend ? "send" : "nothing";
  return state.canRecord ? "record" : "nothing";
}

/** The round button's label. */
export function roundButtonLabel(recording: boolean, hasContent: boolean): string {
  if (recording) return "Parar e salvar";
  return hasContent ? "Enviar" : "Gravar áudio";
}
