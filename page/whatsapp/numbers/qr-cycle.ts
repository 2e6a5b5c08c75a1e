/** The first QR code lives 60 s, every later one 20 s. */
export const qrLifetime = (count: number): number => (count <= 1 ? 60 : 20);

/** After the sixth QR code has run out, the pairing session starts over. */
export const QR_CODES_PER_SESSION = 6;
/** While no QR code has come, it is asked for every 3 s, for 30 s at most. */
export const QR_POLL_MS = 3_000;
export const QR_WAIT_LIMIT_MS = 30_000;
/** How long "QR Code Atualizado" shows after a new code. */
export const QR_BADGE_MS = 2_000;

/** Only a PNG data address is drawn, never an outside address. */
export const isQrImage = (source: string | null | undefined): source is string =>
  typeof source === "string" && source.startsWith("data:image/png;base64,");

export interface QrCountdown {
  count: number;
  secondsLeft: number;
}

/** One second of a shown QR code: a second less, or at its end a refresh (20 s) or, after the sixth, a restart. */
export function tickQr({ count, secondsLeft }: QrCountdown): { next: QrCountdown; action: "none" | "refresh" | "restart" } {
  if (secondsLeft > 1) return { next: { count, secondsLeft: secondsLeft - 1 }, action: "none" };
  if (count >= QR_CODES_PER_SESSION) return { next: { count, secondsLeft: 0 }, action: "restart" };
  return { next: { count, secondsLeft: 20 }, action: "refresh" };
}
