/**
 * The longest texts the service keeps, in characters (the stand-in reads this same table).
 * Fields stop at these lengths so nothing is typed that the service refuses.
 */
export const TEXT_LIMITS = {
  card_title: 255,
  card_description: 20_000,
  card_annotation: 20_000,
  card_email: 254,
  /** The rich-text body of a card, as its serialised document. */
  card_content: 200_000,
  comment: 10_000,
  column_name: 120,
} as const;

export type TextLimitField = keyof typeof TEXT_LIMITS;
