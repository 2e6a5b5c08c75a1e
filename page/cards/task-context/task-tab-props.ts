import type { Card, CardDetails } from "../card-record";

/** What every tab's content receives about the open card. */
export interface TaskTabProps {
  card: Card;
  details: CardDetails;
  /** The card's service id as text. */
  card_id: string;
  card_uuid: string;
  isPrivate: boolean;
  canEditContent: boolean;
  /** The details are open and this tab is the active one. */
  enabled: boolean;
  /** The card's due date, for children that must not end after it. */
  parentDueDate: string | null;
  /** The environment's custom fields, without empty entries. */
  listInputs: unknown[];
  /** The card's environment id, else the details' environment id, else 0. */
  default_environment: number;
  onOpenTask: (uuid: string, title?: string) => void;
}

