// Work that can wait until the browser has shown the current change: a drop
// or a pushed card paints first, its follow-ups (drop gaps put away, the open
// card's neighbours) come in the task after that frame.

/** Runs `work` once the next frame has been drawn; answers a cancel. */
export function afterNextPaint(work: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(work, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}
