import { appIconUrl } from "../ui/brand";
import "./splash.css";

/**
 * The pulsing application icon shared by the splash and the landing screen:
 * it first grows to full size, and only once there starts pulsing. Drawn by
 * the style engine, so the entry, which holds the sign-in page, carries no
 * animation library.
 */
export function PulsingAppIcon() {
  return <img src={appIconUrl} alt="Vorn logo" width={80} height={80} className="vorn-splash-icon size-20" />;
}

/** The full-window brand splash while translations, the user's language or a module load. */
export function SplashScreen() {
  return (
    <div
      data-slot="splash-screen"
      role="status"
      aria-label="Carregando"
      className="vorn-splash fixed inset-0 flex items-center justify-center"
      style={{ zIndex: 9999, backgroundColor: "#5A1980" }}
    >
      <PulsingAppIcon />
    </div>
  );
}
