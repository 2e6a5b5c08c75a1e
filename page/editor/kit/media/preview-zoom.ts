// Zoom of the full-screen picture preview, in percent.

export const ZOOM_STEPS = [50, 100, 150, 200] as const;
export const MIN_ZOOM = 50;
export const MAX_ZOOM = 200;

export const zoomIn = (zoom: number) => ZOOM_STEPS.find((step) => step > zoom) ?? MAX_ZOOM;
export const zoomOut = (zoom: number) => [...ZOOM_STEPS].reverse().find((step) => step < zoom) ?? MIN_ZOOM;

/** A typed percentage: clamped to 50–200, hundredths of the scale kept to two decimals. */
export function typedZoom(text: string): number | undefined {
  const value = Number.parseFloat(text.replace(",", "."));
  if (!Number.isFinite(value)) return undefined;
  if (value <= MIN_ZOOM) return MIN_ZOOM;
  if (value >= MAX_ZOOM) return MAX_ZOOM;
  return Math.round(value * 100) / 100;
}

/** Clicking the picture zooms in from 100 % or less, out otherwise. */
export const clickZoom = (zoom: number) => (zoom <= 100 ? zoomIn(zoom) : zoomOut(zoom));

/**
 * Wheel panning while zoomed in: a quarter of the wheel distance, never so
 * far that an edge of the picture passes the middle of the window.
 */
export function panWithin(offset: number, delta: number, pictureSize: number): number {
  const limit = pictureSize / 2;
  return Math.max(-limit, Math.min(limit, offset - delta / 4));
}
