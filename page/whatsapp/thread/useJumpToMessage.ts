import { useCallback, useEffect, useRef, useState, type RefObject } from "react";
import { toast } from "../../core/ui";

export const SEARCHING_TEXT = "Procurando a mensagem original…";
export const NOT_IN_HISTORY_TEXT =
  "Não foi possível abrir a mensagem original. Ela não está no histórico sincronizado desta conversa — provavelmente é muito antiga ou foi apagada.";
const HIGHLIGHT_MS = 3000;

interface Options {
  scrollRef: RefObject<HTMLElement | null>;
  has: (id: string) => boolean;
  hasNextPage: boolean;
  fetchNextPage: () => Promise<{ hasNextPage: boolean }>;
}

/**
 * Jumps to a message by id: scrolled to the centre and highlighted; when it is
 * not loaded, older pages are fetched one by one until it is, or none is left.
 */
export function useJumpToMessage({ scrollRef, has, hasNextPage, fetchNextPage }: Options) {
  const [highlighted, setHighlighted] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const latest = useRef({ has, hasNextPage, fetchNextPage });
  useEffect(() => {
    latest.current = { has, hasNextPage, fetchNextPage };
  });
  useEffect(() => () => clearTimeout(timer.current), []);

  const show = useCallback(
    (id: string) => {
      const element = scrollRef.current?.querySelector(`[data-message-id="${CSS.escape(id)}"]`);
      element?.scrollIntoView({ behavior: "smooth", block: "center" });
      setHighlighted(id);
      clearTimeout(timer.current);
      timer.current = setTimeout(() => setHighlighted(null), HIGHLIGHT_MS);
    },
    [scrollRef],
  );

  const jumpTo = useCallback(
    async (id: string) => {
      if (latest.current.has(id)) return show(id);
      if (!latest.current.hasNextPage) return void toast.info(NOT_IN_HISTORY_TEXT);
      const loading = toast.loading(SEARCHING_TEXT);
      try {
        let more = true;
        while (more && !latest.current.has(id)) {
          more = (await latest.current.fetchNextPage()).hasNextPage;
          // Let the new page render before looking again.
          await new Promise((resolve) => requestAnimationFrame(resolve));
        }
      } finally {
        toast.dismiss(loading);
      }
      if (latest.current.has(id)) show(id);
      else toast.info(NOT_IN_HISTORY_TEXT);
    },
    [show],
  );

  return { highlighted, jumpTo };
}
