import { useEffect, useState } from "react";
import { MoveCard } from "./MoveCard";
import { OPEN_MOVE_CARD_EVENT, type MoveCardRequest } from "./move-dialogs";

/** The frame's move dialog, opened through `openMoveCard`. */
export function MoveCardHost() {
  const [request, setRequest] = useState<MoveCardRequest | null>(null);
  useEffect(() => {
    const onOpen = (event: Event) => setRequest((event as CustomEvent<MoveCardRequest>).detail ?? null);
    window.addEventListener(OPEN_MOVE_CARD_EVENT, onOpen);
    return () => window.removeEventListener(OPEN_MOVE_CARD_EVENT, onOpen);
  }, []);
  if (!request) return null;
  return (
    <MoveCard
      isOpen
      setIsOpen={(open) => {
        if (!open) setRequest(null);
      }}
      task={request.task}
      parentCardId={request.parentCardId ?? null}
      currentEnvironmentOnly={request.currentEnvironmentOnly ?? false}
    />
  );
}
