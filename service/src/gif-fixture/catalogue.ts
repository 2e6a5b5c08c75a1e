/** The fixture's GIFs: a few words, each with a run of numbered pictures of its own colour. */
const WORDS: readonly [string, readonly [number, number, number]][] = [
  ["cat", [230, 126, 34]],
  ["cats", [155, 89, 182]],
  ["dog", [52, 152, 219]],
  ["party", [231, 76, 60]],
  ["happy", [241, 196, 15]],
  ["thanks", [46, 204, 113]],
  ["wow", [26, 188, 156]],
  ["ok", [149, 165, 166]],
];
const PER_WORD = 30;

export interface FixtureGif {
  id: number;
  title: string;
  slug: string;
  rgb: readonly [number, number, number];
}

export const FIXTURE_GIFS: readonly FixtureGif[] = WORDS.flatMap(([word, rgb], w) =>
  Array.from({ length: PER_WORD }, (_, n) => ({ id: 1000 + w * PER_WORD + n, title: `${word} ${n + 1}`, slug: `${word}-${n + 1}`, rgb })),
);

/** The sizes each GIF comes in, as the outside service offers them. */
export const VARIANTS = { hd: 96, md: 64, sm: 32, xs: 16 } as const;
export type Variant = keyof typeof VARIANTS;
