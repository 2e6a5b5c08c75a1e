// The card a view has picked (the calendars set it, the board reads it).
import { createContext, useContext, useMemo, useState, type ReactNode } from "react";

export interface SelectedCardValue {
  selectedCard: unknown;
  setSelectedCard: (card: unknown) => void;
  /** Kept for callers that still pass an id; the card itself is what is selected. */
  setCardId: (id: unknown) => void;
}

const SelectedCardContext = createContext<SelectedCardValue | null>(null);

export function useSelectedCard(): SelectedCardValue {
  const value = useContext(SelectedCardContext);
  if (!value) throw new Error("useSelectedCard must be used within a SelectedCardProvider");
  return value;
}

const ignore = () => undefined;

export function SelectedCardProvider({ children }: { children: ReactNode }) {
  const [selectedCard, setSelectedCard] = useState<unknown>(null);
  const value = useMemo(() => ({ selectedCard, setSelectedCard, setCardId: ignore }), [selectedCard]);
  return <SelectedCardContext.Provider value={value}>{children}</SelectedCardContext.Provider>;
}
