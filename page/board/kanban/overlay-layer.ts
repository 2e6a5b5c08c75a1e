// The copy under the pointer gets a new transform on every pointer move. For
// an element without a transform animation, Chromium then sorts the whole
// page's painted pieces into layers again (every tile of the board), since the
// move may change what overlaps what; for one with a transform animation it
// only updates that element's layer. An animation that never starts within a
// drag (its delay is days, it fills nothing) changes nothing on screen and
// keeps the copy on that short path.

const NEVER_STARTS: KeyframeAnimationOptions = { duration: 1, delay: 1e9, fill: "none" };

/**
 * A ref for the overlay's content: the drag library moves the content's parent, which is held on the
 * short path while the content is drawn. Answers the ref's cleanup.
 */
export function holdOverlayLayer(content: HTMLElement | null): (() => void) | undefined {
  const moved = content?.parentElement;
  if (!moved || typeof moved.animate !== "function") return undefined;
  const animation = moved.animate([{ transform: "none" }, { transform: "none" }], NEVER_STARTS);
  return () => animation.cancel();
}
