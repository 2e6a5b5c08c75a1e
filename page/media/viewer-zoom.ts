// The picture viewer's zoom and pan: zoom stays within 1 to 5, and back at 1
// the picture is centred again.

export interface ZoomState {
  zoom: number;
  x: number;
  y: number;
}

export const ZOOM_MIN = 1;
export const ZOOM_MAX = 5;
export const BUTTON_STEP = 0.5;
export const WHEEL_STEP = 0.25;
export const UNZOOMED: ZoomState = { zoom: 1, x: 0, y: 0 };

export function zoomBy(state: ZoomState, step: number): ZoomState {
  const zoom = Math.min(ZOOM_MAX, Math.max(ZOOM_MIN, state.zoom + step));
  return zoom === ZOOM_MIN ? UNZOOMED : { ...state, zoom };
}

/** A wheel turn: up (negative delta) zooms in. */
export const zoomByWheel = (state: ZoomState, deltaY: number): ZoomState => (deltaY === 0 ? state : zoomBy(state, deltaY < 0 ? WHEEL_STEP : -WHEEL_STEP));

/** Dragging moves the picture with the pointer, only while zoomed in. */
export const panBy = (state: ZoomState, dx: number, dy: number): ZoomState => (state.zoom > ZOOM_MIN ? { ...state, x: state.x + dx, y: state.y + dy } : state);

export const zoomPercent = (state: ZoomState): string => `${Math.round(state.zoom * 100)}%`;
