// The service names a related card by its title only to a reader who may see
// it: a board's channel and write answers carry the related card's id alone.
// The copy on screen was read for this reader, so it keeps its title while the
// related card stays the same; a new relation known by id only is read again.
type Obj = Record<string, unknown>;
const asObj = (value: unknown): Obj | null => (value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Obj) : null);
const idText = (value: unknown) => (value === null || value === undefined || value === "" ? undefined : String(value));
const fieldOf = (entry: Obj) => idText(entry.input_card_id ?? entry.input_id ?? entry.id);

/** A relation value that names its card by id alone. */
export function isWithheldRelation(value: unknown): boolean {
  const entry = asObj(value);
  if (!entry || String(entry.type ?? "").trim().toLowerCase() !== "relation" || idText(entry.relation_card_id) === undefined) return false;
  return typeof asObj(entry.relation_card)?.title !== "string";
}

/**
 * The incoming `inputs` with each withheld relation replaced by the cached
 * value of the same field when it names the same card; `unknown` tells that
 * some withheld relation has no such copy and the card must be read again.
 */
export function keepRelationTitles(incoming: unknown, cached: unknown): { inputs: unknown; unknown: boolean } {
  if (!Array.isArray(incoming) || !incoming.some(isWithheldRelation)) return { inputs: incoming, unknown: false };
  const held = Array.isArray(cached) ? cached.map(asObj).filter((e): e is Obj => e !== null) : [];
  let unknown = false;
  const inputs = incoming.map((value) => {
    if (!isWithheldRelation(value)) return value;
    const entry = value as Obj;
    const copy = held.find((c) => fieldOf(c) === fieldOf(entry) && idText(c.relation_card_id) === idText(entry.relation_card_id));
    if (copy) return { ...entry, value: copy.value, relation_card: copy.relation_card ?? null, color: copy.color ?? entry.color };
    unknown = true;
    return value;
  });
  return { inputs, unknown };
}
