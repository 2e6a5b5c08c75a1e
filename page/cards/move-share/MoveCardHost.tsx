import { MoveCard } from "./MoveCard";
import { closeMoveCard, useMoveCardRequest } from "./move-dialogs";

/** The frame's move dialog, opened through `openMoveCard`. */
export function MoveCardHost() {
  const request = useMoveCardRequest();
  if (!request) return null;
  return (
    <MoveCard
      isOpen
      setIsOpen={(open) => {
        if (!open) closeMoveCard();
      }}
      task={request.task}
      parentCardId={request.parentCardId ?? null}
      currentEnvironmentOnly={request.currentEnvironmentOnly ?? false}
    />
  );
}
