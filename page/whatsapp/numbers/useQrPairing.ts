import { useCallback, useEffect, useRef, useState } from "react";
import { wpErrorText } from "../api/wp-error-text";
import { whatsappService } from "../api/wp-service";
import { isQrImage, QR_BADGE_MS, QR_POLL_MS, QR_WAIT_LIMIT_MS, qrLifetime, tickQr } from "./qr-cycle";

type Id = string | number;

export interface QrPairingState {
  reconnecting: boolean;
  polling: boolean;
  qr: string | null;
  count: number;
  secondsLeft: number;
  restarting: boolean;
  failed: boolean;
  failureText: string | null;
  qrError: string | null;
  autoReconnectFailed: boolean;
  badge: boolean;
}

const initial = (reconnect: boolean): QrPairingState => ({
  reconnecting: reconnect,
  polling: !reconnect,
  qr: null,
  count: 0,
  secondsLeft: 60,
  restarting: false,
  failed: false,
  failureText: null,
  qrError: null,
  autoReconnectFailed: false,
  badge: false,
});

export const RECONNECT_FAILED =
  "Não foi possível reconectar. Verifique se o número já não está conectado no celular e tente novamente.";

/**
 * The pairing cycle of one number: an automatic reconnect first in reconnect
 * mode, then QR codes asked for until one comes (every 3 s, 30 s at most),
 * each shown for its lifetime and refreshed, the session restarted after the
 * sixth. `onConnected` gets the text of the success toast.
 */
export function useQrPairing(numberId: Id, reconnect: boolean, onConnected: (message?: string) => void) {
  const [state, setState] = useState(() => initial(reconnect));
  const stateRef = useRef(state);
  const connectedRef = useRef(onConnected);
  useEffect(() => {
    stateRef.current = state;
    connectedRef.current = onConnected;
  });
  const alive = useRef(true);
  const [run, setRun] = useState(0);

  const patch = useCallback((change: Partial<QrPairingState> | ((s: QrPairingState) => Partial<QrPairingState>)) => {
    if (!alive.current) return;
    setState((current) => ({ ...current, ...(typeof change === "function" ? change(current) : change) }));
  }, []);

  const askQr = useCallback(async () => {
    try {
      const { data } = await whatsappService.getQrCode(numberId);
      if (data.status === "connected") return connectedRef.current();
      if (!isQrImage(data.qr_code)) return;
      const image = data.qr_code;
      patch((s) => {
        if (s.qr === image) return {};
        const count = s.count + 1;
        return { qr: image, count, secondsLeft: qrLifetime(count), badge: true };
      });
    } catch (error) {
      patch({ qrError: wpErrorText(error) ?? null });
    }
  }, [numberId, patch]);

  /** Restores the session; "connected" ends the dialog, a refusal fails it, anything else needs a QR code. */
  const tryReconnect = useCallback(async (): Promise<"connected" | "failed" | "qr"> => {
    try {
      const answer = await whatsappService.reconnectNumber(numberId);
      if (answer.data.status === "connected") {
        connectedRef.current(answer.message || undefined);
        return "connected";
      }
      return answer.data.status === "failed" ? "failed" : "qr";
    } catch {
      return "failed";
    }
  }, [numberId]);

  // The automatic reconnect at the start, and again on "Tentar novamente" (the dialog is remade for another number or mode).
  useEffect(() => {
    alive.current = true;
    if (reconnect) {
      void tryReconnect().then((outcome) => {
        if (outcome === "failed") patch({ reconnecting: false, failed: true, failureText: RECONNECT_FAILED });
        if (outcome === "qr") patch({ reconnecting: false, autoReconnectFailed: true, polling: true });
      });
    }
    return () => {
      alive.current = false;
    };
  }, [numberId, reconnect, run, tryReconnect, patch]);

  const waiting = state.polling && !state.qr && !state.failed;
  // Waiting for the first code: asked at once, then every 3 s, given up after 30 s.
  useEffect(() => {
    if (!waiting) return;
    void askQr();
    const poll = window.setInterval(() => void askQr(), QR_POLL_MS);
    const limit = window.setTimeout(() => patch({ failed: true }), QR_WAIT_LIMIT_MS);
    return () => {
      window.clearInterval(poll);
      window.clearTimeout(limit);
    };
  }, [waiting, askQr, patch]);

  const showing = state.qr !== null && !state.restarting && !state.failed;
  useEffect(() => {
    if (!showing) return;
    const timer = window.setInterval(() => {
      const { next, action } = tickQr(stateRef.current);
      patch(next);
      if (action === "refresh") void askQr();
      if (action === "restart") {
        patch({ restarting: true });
        void tryReconnect().then((outcome) => {
          if (outcome === "failed") patch({ restarting: false, failed: true, failureText: RECONNECT_FAILED });
          if (outcome === "qr") {
            patch({ count: 0, secondsLeft: 60, restarting: false });
            void askQr();
          }
        });
      }
    }, 1_000);
    return () => window.clearInterval(timer);
  }, [showing, askQr, tryReconnect, patch]);

  useEffect(() => {
    if (!state.badge) return;
    const timer = window.setTimeout(() => patch({ badge: false }), QR_BADGE_MS);
    return () => window.clearTimeout(timer);
  }, [state.badge, state.qr, patch]);

  const retry = () => {
    setState(initial(reconnect));
    setRun((n) => n + 1);
  };
  return { state, retry };
}
