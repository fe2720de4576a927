#!/usr/bin/env python3
# Draws the six community portraits of the onboarding's social-proof page
# (src/app/pics/ava1.png ... ava6.png) in the coach pictures' flat style.
# Needs ImageMagick (convert).
import importlib.util, os

spec = importlib.util.spec_from_file_location(
    "coach_pictures", os.path.join(os.path.dirname(os.path.abspath(__file__)), "coach-pictures.py"))
coach = importlib.util.module_from_spec(spec)
spec.loader.exec_module(coach)

PEOPLE = [
    dict(bg="#DCEBF7", shirt="#4A7BB7", skin="#E8B894", hair="#5A3A22", style="short", beard=False),
    dict(bg="#F7E1D7", shirt="#B5527A", skin="#C68A63", hair="#20150F", style="long", beard=False),
    dict(bg="#E2F0D9", shirt="#3E8E5E", skin="#8D5B3E", hair="#111111", style="buzz", beard=True),
    dict(bg="#FDF0C8", shirt="#D9822B", skin="#F1C7A5", hair="#2A2A2A", style="hijab", beard=False),
    dict(bg="#E9E1F5", shirt="#6C4FA3", skin="#D6A27C", hair="#3B2A1E", style="short", beard=True),
    dict(bg="#D8F1EE", shirt="#2C8C87", skin="#A86E4C", hair="#1A1A1A", style="long", beard=False),
]

for n, person in enumerate(PEOPLE, start=1):
    out = os.path.join(coach.ROOT, f"ava{n}.png")
    coach.render(coach.portrait(person), out)
    # Shown at 52 points: 156 pixels is enough for three pixels a point.
    coach.subprocess.run(["convert", out, "-resize", "156x156", "-strip", out], check=True)
